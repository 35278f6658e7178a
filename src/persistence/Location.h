// A place: the body (or scene) it lies at, its star, its scene, a position and the vessel's orientation.
#pragma once
#include <string>
#include "engine/math/Vector3.h"
#include "src/shared/Vec3d.h"

class AstroBodyData;

class Location {
public:
    // Name of the body (its astroName), or the scene's name for a place made without a body.
    std::string name;
    // Star of the body's system (a star's own name for a star).
    std::string starName;
    std::string sceneName;
    // In "Space": latitude (degrees), longitude (degrees), altitude (metres above the body).
    // Elsewhere: the vessel's position in that scene.
    Vec3d position;
    // Degrees; applied when the vessel is placed in a scene other than "Space".
    vk::Vector3 eulerAngles;

    // The reader builds places this way before filling them: an empty name reads as Earth of the Sun.
    Location();
    Location(const Location& other) = default;
    Location& operator=(const Location& other) = default;
    Location(const AstroBodyData* body, double x, double y, double z, float ex, float ey, float ez,
             const std::string& sceneName);

    void SaveAstroBodyData(const AstroBodyData& body);
    // The body data of the place from the save manager's catalogue, falling back to the first star
    // and to the default planet; nothing when there is no save manager.
    const AstroBodyData* GetAstroBodyData() const;

    std::string ToString() const;
    // ToString's text appended to the caller's buffer.
    void AppendTo(std::string& out) const;
    std::string ToStringNoLines() const;

    bool operator==(const Location&) const = default;
};

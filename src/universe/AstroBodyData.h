// Authored data of celestial bodies: kinds, orbit elements and epochs, body data and star data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Graphic.h"
#include "src/shared/Vec3d.h"

enum class AstroKind : int32_t { Star = 0, Planet = 1, Moon = 2, Barycenter = 3, Spaceship = 4, Camera = 5 };

const char* AstroKindName(AstroKind kind);

class AstroBodyData;

// The date at which a set of orbital elements holds; a plain date-time with no zone.
struct Epoch {
    int32_t year = 2000;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 12;
    int32_t minute = 0;
    int32_t second = 0;

    vk::DateTime ToDateTime() const { return vk::DateTime(year, month, day, hour, minute, second); }
};

// Osculating elements in the style of JPL's tables: angles in degrees, A in astronomical units.
struct JPLElements {
    std::string BodyName;
    std::string AttractorName;
    double EC = 0;
    double IN = 0;
    double OM = 0;
    double W = 0;
    double MA = 0;
    double A = 0;
    float AttractorMass = 0;
    double Diameter = 0;
    double RangeMlt = 0;
    vk::Color Color;
    std::string Type;
};

struct OrbitData {
    std::string name;
    AstroBodyData* orbitBarycenter = nullptr;
    bool drawOrbit = true;
    Epoch epoch;
    JPLElements JPLElementsData;
    vk::Vector3 orbitRotation{90, 0, 0};
};

// A body of the catalogue. The asset's name is its astroName; identity is the object itself.
class AstroBodyData {
public:
    virtual ~AstroBodyData() = default;

    std::string astroName;
    Vec3d position;
    OrbitData* orbitData = nullptr;
    vk::AssetReference scaledSpaceAsset;
    vk::AssetReference localSpaceAsset;
    bool spawnScaled = false;
    bool spawnLocal = false;
    bool localBodyCanBeDestroyed = true;
    double mass = 0;
    double diameter = 0;
    float atmosphericPressure = 0;
    float temperature = 2.73f;
    double angularVelocity = 0;
    bool tidalLocked = false;
    AstroBodyData* parent = nullptr;
    AstroBodyData* parentStar = nullptr;
    std::vector<AstroBodyData*> childs;
    AstroKind astroKind = AstroKind::Star;
    vk::Color averageColor{0, 0, 0, 0};
    float albedo = 0;
    // The HUD icon picture; none: no icon.
    vk::SpritePtr iconSource;
    bool hasSurfaceScene = false;
    float topLimit = 0;
    std::string surfaceSceneName;
    float latitudeSurfaceScene = 0;
    float longitudeSurfaceScene = 0;
    float inclination = 0;
    // Degrees added to the spin angle: where the body's prime meridian stands at the spin's zero date.
    double rotationOffset = 180;

    const std::string& name() const { return astroName; }
};

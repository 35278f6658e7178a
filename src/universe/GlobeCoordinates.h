// The globe-coordinates probe: latitude, longitude and altitude of the vessel on the body it is near, both ways.
#pragma once
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "src/persistence/Location.h"
#include "src/shared/Vec3d.h"

class AstroBody;

class GlobeCoordinates : public vk::Component, public vk::Singleton<GlobeCoordinates> {
public:
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    bool scaleNotSet = true;
    // The pointing axis (the probe's first child) and the node it carries, whose forward is the axis.
    vk::Ref<vk::Transform> pointAxis;
    vk::Ref<vk::Transform> point;
    std::optional<Location> fixedLocation;

    static GlobeCoordinates* Instance() { return vk::Singleton<GlobeCoordinates>::Instance(); }

    AstroBody* Parent() const { return _parent.get(); }
    void SetParent(AstroBody* body);
    // Measures the vessel's place on its environment's body and reports it to the terminal.
    std::optional<Location> Track();
    // Puts the vessel at the place, moving with the body.
    void FixLocation(const Location* location);
    // Latitude and longitude in degrees of a direction given in a body's spinning frame (any length but 0).
    static std::pair<double, double> PlaceOfDirection(const Vec3d& direction);
    // The place on the body that lies straight under the point, for the body's spin at the universe date.
    static std::pair<double, double> PlaceUnder(AstroBody& body, const Vec3d& universePoint);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    vk::Ref<AstroBody> _parent;
};

// The celestial orbit camera: an observer that is itself a celestial body, orbiting and zooming around a chosen
// body of the star system with touch or mouse.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "src/scripting/StateDump.h"

class AstroBody;

class CelestialCameraOrbit : public vk::Component, public vk::Singleton<CelestialCameraOrbit>, public IDescribeState {
public:
    vk::Ref<AstroBody> astroBody;
    vk::Ref<AstroBody> targetAstroBody;
    vk::Ref<vk::Transform> target;
    // Scene units.
    double distance = 85852, lerpDistance = 85852;
    double xSpeed = 15, ySpeed = 15;
    // Declared with the authored rigs; the orbit turns freely over the poles.
    double yMinLimit = -85, yMaxLimit = 85;
    double distanceMin = 83, distanceMax = 1500000;
    double smoothTime = 2;
    // Degrees per frame.
    double velocityX = 0, velocityY = 0;
    double wheelSensibility = 0.009999999776482582;
    double zoomMagnitude = 0;

    static CelestialCameraOrbit* Instance() { return vk::Singleton<CelestialCameraOrbit>::Instance(); }

    double PinchBoost() const { return pinchMultiplier; }
    void SetPinchBoost(double value) { pinchMultiplier = value; }
    // None clears both targets and disables the orbit; a body becomes the target and enables it.
    void SetTarget(AstroBody* body);
    void SetDistance(double value) { distance = lerpDistance = value; }
    double GetDistance() const { return distance; }

    void Awake() override;
    void OnEnable() override { velocityX = velocityY = 0; }
    void LateUpdate() override;
    void OnDestroy() override { ReleaseInstance(); }
    void DescribeState(vk::JsonValue& out) const override;

private:
    double pinchMultiplier = 0.02500000037252903;
};

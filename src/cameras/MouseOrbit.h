// The orbit controllers that move a rig's camera around a target node: touch and mouse turning, pinch and wheel zoom.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "src/scripting/StateDump.h"

// Fields and steps the two controllers share; angles in degrees, distances in scene units.
class OrbitController : public vk::Component, public IDescribeState {
public:
    vk::Ref<vk::Transform> target;
    float distance = 5;
    float xSpeed = 120, ySpeed = 120;
    float yMinLimit = -20, yMaxLimit = 80;
    float distanceMin = 0.5f, distanceMax = 15;
    float x = 0, y = 0;
    float smoothTime = 0.2f;
    float xSmooth = 0, ySmooth = 0;
    float xVelocity = 0, yVelocity = 0;
    // Also read by the lamp flares.
    float distanceSmooth = 5;
    float smoothVelocity = 0;
    float pinchMultiplier = 1;
    float wheelSensibility = 1;
    // Declared by the authored rigs; nothing reads it.
    float sensitivity = 3;
    // The orbit's vertical: the angles are taken about it (the world up unless the rig's owner sets the
    // local vertical of the body below, so that the horizon stays level in space).
    vk::Vector3 upAxis = vk::Vector3::up();

    // The angles start from the node's orientation the first time the controller runs.
    void Start() override;

    // Whether a screen point lies over an interface element that takes pointers (the console monitor's
    // panels); elements tagged "TouchInputController" never count.
    static bool IsPointerOverUI(vk::Vector2 screenPoint);

    // Target, requested and smoothed angles and distances.
    void DescribeState(vk::JsonValue& out) const override;

protected:
    // Step 1's touch part: one kept finger turns, two pinch. False when there was no touch to read.
    bool ReadTouches();
    // The mouse turn of step 1.
    void TurnWithMouse();
    void ClampDistance();
    // Steps 3 and 4: the vertical angle wrapped and limited, both angles smoothed; returns the rotation.
    vk::Quaternion SmoothAngles(float dt);
    // The turn from the world's vertical to the orbit's.
    vk::Quaternion Frame() const { return vk::Quaternion::FromToRotation(vk::Vector3::up(), upAxis); }
    // Steps 7 and 8: the smoothed distance and the node on its orbit.
    void Place(const vk::Quaternion& rotation, float dt);
};

// The simple controller: turns while the left mouse button is held off the interface, zooms with the wheel.
class MouseOrbit : public OrbitController {
public:
    void LateUpdate() override;
};

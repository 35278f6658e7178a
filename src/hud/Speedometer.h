// The g-force meter: the acceleration the vessel's rigid body feels, in multiples of Earth's gravity.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

struct SpeedometerData {
    vk::Vector3 Velocity;
    double GForce = 0;
};

class Speedometer : public vk::Component {
public:
    vk::Ref<vk::Rigidbody> rb;
    vk::Vector3 lastVelocity, velocity, acceleration, lastAngularVelocity, angularVelocity;
    double g = 0, angularG = 0, maxG = 0;
    float earthGravity = 9.807f;

    SpeedometerData GetData() const { return {velocity, g}; }

    void Awake() override;
    void FixedUpdate() override;
};

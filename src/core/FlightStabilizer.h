// The flight stabiliser: the torque that keeps the vessel's up pointing along a chosen direction.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

class FlightStabilizer : public vk::Component {
public:
    float stability = 0.3f;
    float speed = 2;
    vk::Vector3 direction = vk::Vector3::up();
    // Taken when the stabiliser first becomes active.
    vk::Ref<vk::Rigidbody> rigidbody;

    void Start() override;
    // Turns the predicted up toward `direction` about the vessel's right and forward axes.
    void FixedUpdate() override;
};

// The flight stabiliser: the torque that keeps the vessel's up pointing along a chosen direction.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class FlightStabilizer : public vk::Component {
public:
    float stability = 0.3f;
    float speed = 2;
    vk::Vector3 direction = vk::Vector3::up();

    bool wantsFrameCallbacks() const override { return false; }
};

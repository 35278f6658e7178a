// The eye of a Grolm robot driven by hand in the battle: mouse look that turns the robot, or the eye alone.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vk {
class Transform;
}

class GrolmCamera : public vk::Component {
public:
    // The node that pitches (the eye's parent, authored).
    vk::Ref<vk::Transform> verticalAxis;
    float lookSpeed = 5;
    bool m_inputCaptured = false;
    float m_yaw = 0;
    float m_pitch = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

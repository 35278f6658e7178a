// The battle's view toggle: V switches between the robot's eye (first person) and the orbit view.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vk {
class Transform;
}
class GrolmCamera;

class CameraController : public vk::Component {
public:
    enum class CameraMode { FPS = 0, ThirdPerson = 1 };

    vk::Ref<vk::Transform> fpsCameraParent;
    CameraMode cameraMode = CameraMode::FPS;
    // The eye effect, found among the children at first activation.
    vk::Ref<GrolmCamera> eyeCam;

    void OnEnable() override;
    void Update() override;
    // Puts the scene's main camera where the mode wants it.
    void ApplyMode();

private:
    bool found_ = false;
};

// The battle's view toggle: the main camera rides the robot's eye, or hangs free for the orbit camera.
#include "src/cameras/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/minigames/GrolmCamera.h"

// Attaches the main camera to the eye or frees it, and switches the eye effect to match. The first
// OnEnable finds the effect and applies the starting mode; later ones change nothing, and Update
// flips the mode on V.
void CameraController::OnEnable() {
    if (found_) return;
    found_ = true;
    eyeCam = gameObject()->GetComponentInChildren<GrolmCamera>(true);
    ApplyMode();
}

void CameraController::Update() {
    if (!vk::Input::GetKeyDown(vk::KeyCode::V)) return;
    cameraMode = cameraMode == CameraMode::ThirdPerson ? CameraMode::FPS : CameraMode::ThirdPerson;
    ApplyMode();
}

void CameraController::ApplyMode() {
    // Without a main camera the eye effect is still switched.
    vk::Camera* main = vk::Camera::main();
    vk::Transform* camera = main ? main->transform() : nullptr;
    if (cameraMode == CameraMode::FPS) {
        if (camera && fpsCameraParent) {
            camera->SetParent(fpsCameraParent.get(), false);
            // Clearing the local pose puts the camera exactly on its new parent, wherever the
            // orbit had left it.
            camera->SetLocalPosition(vk::Vector3::zero());
            camera->SetLocalRotation(vk::Quaternion::identity());
        }
        if (eyeCam) eyeCam->SetEnabled(true);
    } else {
        if (camera) camera->SetParent(nullptr, true);
        if (eyeCam) eyeCam->SetEnabled(false);
    }
}

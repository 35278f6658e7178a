// Mouse look for the hand-driven Grolm: the cursor is held while the eye is on; yaw turns the robot (or the
// eye alone while the middle button is held), pitch tilts the vertical axis.
#include "src/minigames/GrolmCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

void GrolmCamera::OnEnable() {
    vk::Input::SetCursorLockState(vk::CursorLockMode::Locked);
    vk::Input::SetCursorVisible(false);
    m_inputCaptured = true;
    const vk::Vector3 e = transform()->eulerAngles();
    m_yaw = e.y;
    m_pitch = e.x;
}

void GrolmCamera::OnDisable() {
    if (m_inputCaptured) {
        vk::Input::SetCursorLockState(vk::CursorLockMode::None);
        vk::Input::SetCursorVisible(true);
        m_inputCaptured = false;
    }
    if (verticalAxis) verticalAxis->SetLocalEulerAngles(vk::Vector3::zero());
}

void GrolmCamera::Update() {
    m_yaw = std::fmod(m_yaw + vk::Input::GetAxis("Mouse X") * lookSpeed, 360.0f);
    m_pitch = std::fmod(m_pitch - vk::Input::GetAxis("Mouse Y") * lookSpeed, 360.0f);
    const vk::Quaternion yaw = vk::Quaternion::AngleAxis(m_yaw, vk::Vector3::up());
    vk::Transform* eye = transform();
    vk::Transform* robot = eye->parent() ? eye->parent()->parent() : nullptr;
    if (vk::Input::GetMouseButton(2) || !robot) eye->SetRotation(yaw);
    else robot->SetRotation(yaw);
    if (verticalAxis) verticalAxis->SetLocalEulerAngles({m_pitch, 0, 0});
}

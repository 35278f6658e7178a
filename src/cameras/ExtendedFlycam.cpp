// The free-fly camera's cursor capture, mouse look and key movement.
#include "src/cameras/ExtendedFlycam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "src/universe/AstroBody.h"

// Flies the camera while the cursor is captured: Update takes and frees the cursor, and LateUpdate
// does nothing without it. The look angles accumulate in two fields, from which the node's
// rotation is rebuilt. Forward and sideways travel goes to the celestial body if there is one,
// otherwise to the node, while climbing moves the node in both cases.
void ExtendedFlycam::Awake() {
    if (!astroBody) astroBody = GetComponent<AstroBody>();
}

void ExtendedFlycam::Update() {
    if (vk::Input::GetMouseButtonDown(1)) {
        vk::Input::SetCursorLockState(vk::CursorLockMode::Locked);
        vk::Input::SetCursorVisible(false);
    }
    if (vk::Input::GetKey(vk::KeyCode::Escape)) {
        vk::Input::SetCursorLockState(vk::CursorLockMode::None);
        vk::Input::SetCursorVisible(true);
    }
}

void ExtendedFlycam::LateUpdate() {
    if (!vk::Input::cursorLocked()) return;
    const float dt = vk::Time::deltaTime();
    rotationX += vk::Input::GetAxis("Mouse X") * cameraSensitivity * dt;
    rotationY = vk::Mathf::Clamp(rotationY + vk::Input::GetAxis("Mouse Y") * cameraSensitivity * dt, -90.0f, 90.0f);
    vk::Transform* self = transform();
    // The turn about the vertical is applied outside the tilt, which keeps the horizon level
    // however the two angles add up.
    self->SetLocalRotation(vk::Quaternion::AngleAxis(rotationX, vk::Vector3::up()) *
                           vk::Quaternion::AngleAxis(rotationY, vk::Vector3::left()));
    if (!moveEnabled) return;
    float speed = normalMoveSpeed;
    // Left Alt wins when both keys are held: 10 becomes 2.5, while Left Control alone gives 30.
    if (vk::Input::GetKey(vk::KeyCode::LeftAlt)) speed *= slowMoveFactor;
    else if (vk::Input::GetKey(vk::KeyCode::LeftControl)) speed *= fastMoveFactor;
    const vk::Vector3 step = self->forward() * (speed * vk::Input::GetAxis("Vertical") * dt) +
                             self->right() * (speed * vk::Input::GetAxis("Horizontal") * dt);
    if (AstroBody* body = astroBody.get()) body->SetPosition(body->Position() + Vec3d(step));
    else self->SetPosition(self->position() + step);
    if (vk::Input::GetKey(vk::KeyCode::Space)) self->SetPosition(self->position() + self->up() * (climbSpeed * dt));
    if (vk::Input::GetKey(vk::KeyCode::LeftShift)) self->SetPosition(self->position() - self->up() * (climbSpeed * dt));
}

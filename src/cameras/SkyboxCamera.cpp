// The sky camera's static access: field of view, switching and the two rotations of the sky.
#include "src/cameras/SkyboxCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Claims the instance that the static functions look up, then gives the parent node its starting
// rotation from the Euler angles. A sky camera without a parent skips that step.
void SkyboxCamera::Awake() {
    ClaimInstance();
    if (!camera) camera = GetComponent<vk::Camera>();
    if (vk::Transform* parent = transform()->parent()) parent->SetRotation(vk::Quaternion::Euler(skyboxRotation));
}

// The one lookup behind the static functions; it gives null both when no instance exists and when
// the instance has no camera, so each caller needs a single check.
vk::Camera* SkyboxCamera::Camera() {
    SkyboxCamera* sky = Instance();
    return sky ? sky->camera.get() : nullptr;
}

void SkyboxCamera::SetFov(float fov) {
    if (vk::Camera* c = Camera()) c->fieldOfView = fov;
}

bool SkyboxCamera::Enabled() {
    vk::Camera* c = Camera();
    return c && c->enabled();
}

void SkyboxCamera::SetEnabled(bool on) {
    if (vk::Camera* c = Camera()) c->SetEnabled(on);
}

vk::Quaternion SkyboxCamera::CameraRotation() {
    vk::Camera* c = Camera();
    return c ? c->transform()->localRotation() : vk::Quaternion::identity();
}

// Sets the local rotation, so the parent's own turn of the sky is added on top instead of being
// overwritten.
void SkyboxCamera::SetCameraRotation(const vk::Quaternion& rotation) {
    if (vk::Camera* c = Camera()) c->transform()->SetLocalRotation(rotation);
}

vk::Quaternion SkyboxCamera::SkyboxRotation() {
    vk::Camera* c = Camera();
    vk::Transform* parent = c ? c->transform()->parent() : nullptr;
    return parent ? parent->rotation() : vk::Quaternion::identity();
}

// Turns the parent node and leaves the camera's local rotation alone.
void SkyboxCamera::SetSkyboxRotation(const vk::Quaternion& rotation) {
    vk::Camera* c = Camera();
    if (vk::Transform* parent = c ? c->transform()->parent() : nullptr) parent->SetRotation(rotation);
}

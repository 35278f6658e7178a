// The surface sky's dome follows the camera, so its horizon stays at eye level wherever the view goes.
#include "src/effects/SurfaceSky.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void SurfaceSky::LateUpdate() {
    const unsigned layer = 1u << gameObject()->layer();
    vk::Camera* eye = nullptr;
    // The camera drawn last is the one whose picture the player sees over the others.
    for (vk::Camera* camera : vk::Camera::allCameras())
        if ((camera->cullingMask & layer) && (!eye || camera->depth > eye->depth)) eye = camera;
    if (eye) transform()->SetPosition(eye->transform()->position());
}

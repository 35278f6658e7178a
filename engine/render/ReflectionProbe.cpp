// Reflection probes: six square cameras of 90 degrees, enabled for exactly one drawn frame per request.
#include "engine/render/ReflectionProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace vk {

namespace {
// Forward and up of each face, in the usual cube-map order.
const Vector3 kForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const Vector3 kUp[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
}  // namespace

void ReflectionProbe::MakeFaces() {
    for (int i = 0; i < 6; ++i) {
        if (cameras_[i]) continue;
        faces_[i] = std::make_shared<RenderTexture>(resolution, resolution);
        GameObject* go = GameObject::Create("Probe face", transform());
        go->transform()->SetLocalPosition(Vector3::zero());
        go->transform()->SetRotation(Quaternion::LookRotation(kForward[i], kUp[i]));
        auto* camera = go->AddComponent<Camera>();
        camera->SetEnabled(false);
        camera->fieldOfView = 90;
        camera->nearClipPlane = nearClipPlane;
        camera->farClipPlane = farClipPlane;
        camera->cullingMask = cullingMask;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->depth = -100;
        camera->targetTexture = faces_[i];
        cameras_[i] = camera;
    }
}

void ReflectionProbe::SetFacesEnabled(bool on) {
    for (auto& camera : cameras_)
        if (camera) camera->SetEnabled(on);
}

void ReflectionProbe::RenderProbe() { pending_ = true; }

void ReflectionProbe::LateUpdate() {
    // The frame after the faces were drawn: they have their picture, switch them off.
    if (drawing_) {
        SetFacesEnabled(false);
        drawing_ = false;
        ++renderCount_;
    }
    if (!pending_) return;
    MakeFaces();
    SetFacesEnabled(true);
    pending_ = false;
    drawing_ = true;
}

void ReflectionProbe::OnDisable() {
    SetFacesEnabled(false);
    drawing_ = false;
}

}  // namespace vk

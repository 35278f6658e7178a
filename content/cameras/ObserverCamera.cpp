// The Space scene's observer camera: a celestial body of its own with the fly-to, celestial orbit and free-fly
// cameras, reached from the vessel with the O key.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/CelestialCameraOrbit.h"
#include "src/cameras/ExtendedFlycam.h"
#include "src/cameras/FlyTarget.h"
#include "src/cameras/ObserverControls.h"
#include "src/universe/AstroBody.h"

namespace {

vk::GameObject* ObserverCamera(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create("ObserverCamera", parent);
    auto* body = go->AddComponent<AstroBody>();
    body->astroKind = AstroKind::Camera;
    // Scaled space alone, over the sky camera; near enough to orbit the vessel's own scaled twin.
    auto* camera = go->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    camera->clearFlags = vk::CameraClearFlags::Depth;
    camera->cullingMask = CameraManager::kScaledSpaceMask;
    camera->depth = -1;
    camera->nearClipPlane = 1e-7f;
    camera->farClipPlane = 1e8f;
    auto* orbit = go->AddComponent<CelestialCameraOrbit>();
    orbit->SetEnabled(false);
    auto* fly = go->AddComponent<FlyTarget>();
    // The Earth to Mars in about a minute; the Moon from the Earth in a blink.
    fly->speed = 1.5e9f;
    fly->lookSpeed = 1.5f;
    auto* flycam = go->AddComponent<ExtendedFlycam>();
    flycam->normalMoveSpeed = 2e7f;
    flycam->climbSpeed = 2;
    flycam->SetEnabled(false);
    auto* controls = go->AddComponent<ObserverControls>();
    controls->camera = camera;
    controls->flyTarget = fly;
    controls->orbit = orbit;
    controls->flycam = flycam;
    return go;
}

const vk::TemplateRegistration kObserverTemplate("ObserverCamera", ObserverCamera);

}  // namespace

// The camera rigs as scene content: the exterior rig around the vessel, and the camera manager with the sky camera
// and the two scaled-space cameras behind it.
#include "content/persistence/CompanionTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/DisplayRotation.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/cameras/SkyboxCamera.h"
#include "src/interior/InteriorLayers.h"
#include "src/persistence/DontDestroy.h"
#include "src/universe/AstroBody.h"

namespace {

using namespace companion_templates;

// Drawing order of the exterior view, back to front: the sky, far scaled space, near scaled space, the
// vessel's surroundings. Each clears only depth over the one before, so no two ranges ever share a depth
// buffer: 1 m beside the vessel and the outer planets both resolve.
constexpr float kSkyDepth = -3, kFarSpaceDepth = -2, kSpaceDepth = -1, kLocalDepth = 1;
// Scaled space is split at a few million kilometres (a few thousand scaled units at the universe's scale).
constexpr float kSpaceNear = 1e-6f, kSpaceFar = 4000, kFarSpaceNear = 2000, kFarSpaceFar = 1e8f;

vk::Camera* AddCamera(vk::GameObject* go, vk::CameraClearFlags clear, unsigned mask, float depth, float nearClip,
                      float farClip) {
    auto* camera = go->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    camera->clearFlags = clear;
    camera->cullingMask = mask;
    camera->depth = depth;
    camera->nearClipPlane = nearClip;
    camera->farClipPlane = farClip;
    return camera;
}

// Turns the engine's sky (its band's pole and bright core on fixed directions) so that the band lies where the
// Milky Way does in the universe's axes (x toward the J2000 equinox, y the ecliptic's south, z = ecliptic y):
// the galactic north pole at ecliptic longitude 180.0°, latitude +29.8°, the centre at 266.8°, −5.5°.
vk::Quaternion MilkyWayTurn() {
    const vk::Vector3 skyPole = vk::Vector3(0.35f, 0.88f, 0.32f).normalized();
    const vk::Vector3 skyCore = vk::Vector3::Cross(skyPole, vk::Vector3(0, 0, 1)).normalized();
    const vk::Vector3 pole(-0.8677f, -0.4971f, -0.0003f), centre(-0.0549f, 0.0965f, -0.9938f);
    return vk::Quaternion::LookRotation(skyPole, skyCore) *
           vk::Quaternion::Inverse(vk::Quaternion::LookRotation(pole, centre));
}

// The exterior rig: a camera that the orbit controller moves around the vessel, a little above its horizon.
vk::GameObject* LocalSpaceCameras(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kLocalCamera, parent);
    go->AddComponent<DontDestroy>();
    go->transform()->SetRotation(vk::Quaternion::Euler(12, 30, 0));
    // The far clip comes from the render distance at every switch to the exterior view.
    // The console room is drawn by the walking player's camera alone.
    AddCamera(go, vk::CameraClearFlags::Depth, ~(CameraManager::kScaledSpaceMask | interior_layers::kRoomMask), kLocalDepth, 0.1f,
              CameraManager::kDefaultRenderDistance);
    go->AddComponent<vk::FlareLayer>()->SetEnabled(false);
    go->AddComponent<vk::AudioListener>()->SetEnabled(false);
    auto* orbit = go->AddComponent<MouseOrbitImproved>();
    // The vessel stands some 4 m tall: far enough to see all of it, near enough for its details.
    orbit->distance = orbit->distanceSmooth = 14;
    orbit->distanceMin = 6;
    orbit->distanceMax = 60;
    orbit->yMinLimit = -60;
    orbit->pinchMultiplier = 0.05f;
    // The mouse turn grows with the distance: at 14 m this is about half a degree a pixel, a finger's a fiftieth.
    orbit->xSpeed = 20;
    orbit->SetEnabled(false);
    auto* group = go->AddComponent<CameraComponentsGroup>();
    group->SetComponents();
    group->syncSpaceCamerasRotation = true;
    return go;
}

// The camera manager persists itself; the marker lets the return to the first scene take it away too. Its node
// follows the observer through scaled space; the sky hangs under it unturned, so only the view turns the sky.
vk::GameObject* SpaceCameraManager(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kSpaceCamera, parent);
    go->AddComponent<DontDestroy>();
    auto* manager = go->AddComponent<CameraManager>();
    auto* observer = go->AddComponent<AstroBody>();
    observer->astroKind = AstroKind::Camera;
    manager->astroBody = observer;
    // The exterior view may turn to any landscape side on a device.
    go->AddComponent<DisplayRotation>();

    vk::GameObject* skyRoot = vk::GameObject::Create("Skybox", go->transform());
    vk::GameObject* skyNode = vk::GameObject::Create("SkyboxCamera", skyRoot->transform());
    auto* sky = skyNode->AddComponent<SkyboxCamera>();
    sky->skyboxRotation = MilkyWayTurn().eulerAngles();
    // The starfield and the milky band, nothing else.
    sky->camera = AddCamera(skyNode, vk::CameraClearFlags::Skybox, 0, kSkyDepth, 0.1f, 10);
    sky->camera->backgroundColor = vk::Color(0, 0, 0, 1);

    vk::GameObject* space = vk::GameObject::Create("SpaceCamera", go->transform());
    manager->spaceCamera = AddCamera(space, vk::CameraClearFlags::Depth, CameraManager::kScaledSpaceMask,
                                     kSpaceDepth, kSpaceNear, kSpaceFar);
    vk::GameObject* far = vk::GameObject::Create("FarSpaceCamera", space->transform());
    manager->farSpaceCamera = AddCamera(far, vk::CameraClearFlags::Depth, CameraManager::kScaledSpaceMask,
                                        kFarSpaceDepth, kFarSpaceNear, kFarSpaceFar);
    return go;
}

const vk::TemplateRegistration kLocalCameraTemplate(kLocalCamera, LocalSpaceCameras);
const vk::TemplateRegistration kSpaceCameraTemplate(kSpaceCamera, SpaceCameraManager);

}  // namespace

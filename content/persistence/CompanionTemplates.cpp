// Templates of the vessel's companions (the vessel's own lives with the vessel), holding the components they have so far.
#include "content/persistence/CompanionTemplates.h"
#include "content/navigation/NavigationHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/VideoPlayer.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/persistence/DontDestroy.h"

namespace {

using namespace companion_templates;

// The walking player with its first-person rig at eye height.
vk::GameObject* Player(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kPlayer, parent);
    auto* player = go->AddComponent<VORNAKPlayer>();
    vk::GameObject* eyes = vk::GameObject::Create("FPSCamera", go->transform());
    eyes->transform()->SetLocalPosition({0, 1.7f, 0});
    auto* camera = eyes->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    auto* group = eyes->AddComponent<CameraComponentsGroup>();
    group->camera = camera;
    player->cameraGroup = group;
    return go;
}

vk::GameObject* Twin(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kTwin, parent);
    go->AddComponent<DontDestroy>();
    auto* body = go->AddComponent<VORNAKAstroBody>();
    body->astroKind = AstroKind::Spaceship;
    // Its local model is the vessel itself: seen from far away (by the observer camera) it must never be let go.
    body->localBodyCanBeDestroyed = false;
    return go;
}

// The vessel template itself is authored with the vessel (content/core).

// The monitor starts inactive; the loader switches it on once the vessel is wired.
vk::GameObject* Monitor(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kMonitor, parent);
    go->AddComponent<DontDestroy>();
    auto* monitor = go->AddComponent<VORNAKMonitor>();
    monitor->videoPlayer = go->AddComponent<vk::VideoPlayer>();
    monitor->consolePanel = go->AddComponent<ConsoleMenu>();
    navigation_panels::BuildNavigationHost(go->transform(), *monitor->consolePanel);
    go->SetActive(false);
    return go;
}

const vk::TemplateRegistration kPlayerTemplate(kPlayer, Player);
const vk::TemplateRegistration kTwinTemplate(kTwin, Twin);
const vk::TemplateRegistration kMonitorTemplate(kMonitor, Monitor);

}  // namespace

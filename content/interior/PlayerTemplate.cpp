// The "VORNAKPlayer" template: the walking player's capsule body, its first-person controller and sounds, the
// walking camera that draws the room and the camera behind it that draws the world outside. Its touch buttons
// (jump, crouch, run) belong to the flight interface, which shows them with its pads.
#include "content/interior/RoomTextures.h"
#include "content/persistence/CompanionTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/interior/FirstPerson.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/VORNAKPlayer.h"

namespace {

constexpr float kHeight = 1.8f;
constexpr float kEyeHeight = 1.7f;
constexpr float kRadius = 0.35f;
// The outside world without the room, the player and scaled space.
constexpr unsigned kOutside = ~(interior_layers::kRoomMask | interior_layers::kPlayerMask | CameraManager::kScaledSpaceMask);

vk::AudioSource* Source(vk::GameObject* go, vk::AudioClipPtr clip, bool loop, float volume) {
    vk::GameObject* child = vk::GameObject::Create(clip ? clip->name() : "Audio", go->transform());
    auto* source = child->AddComponent<vk::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->SetClip(std::move(clip));
    return source;
}

vk::GameObject* Player(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(companion_templates::kPlayer, parent);
    auto* body = go->AddComponent<vk::Rigidbody>();
    body->SetMass(70);
    body->SetConstraints(vk::RigidbodyConstraints::FreezeRotation);
    body->SetSleepThreshold(0);
    // Standing at the console until the walking view lets it move.
    body->SetIsKinematic(true);
    auto* capsule = go->AddComponent<vk::CapsuleCollider>();
    capsule->SetRadius(kRadius);
    capsule->SetHeight(kHeight);
    capsule->SetCenter({0, kHeight / 2, 0});
    capsule->SetFriction(0);

    auto* player = go->AddComponent<VORNAKPlayer>();
    player->rigidbody = body;
    player->onlyExterior = kOutside;
    player->exteriorAndShell = kOutside;
    player->groundInterior = interior_layers::kRoomMask;
    player->groundExterior = ~(interior_layers::kRoomMask | interior_layers::kPlayerMask);
    auto* ground = go->AddComponent<GroundCheck>();
    ground->layerMask = player->groundInterior;
    player->groundCheck = ground;
    auto* movement = go->AddComponent<FirstPersonMovement>();
    movement->rigidbody = body;
    auto* jump = go->AddComponent<Jump>();
    jump->rigidbody = body;
    jump->groundCheck = ground;

    vk::GameObject* eyes = vk::GameObject::Create("FPSCamera", go->transform());
    eyes->transform()->SetLocalPosition({0, kEyeHeight, 0});
    auto* camera = eyes->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    eyes->SetTag("MainCamera");
    camera->fieldOfView = 62;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 60;
    // Drawn over the outside: the room alone, which covers every direction while the doors are shut.
    camera->clearFlags = vk::CameraClearFlags::Depth;
    camera->cullingMask = interior_layers::kRoomMask;
    camera->depth = 3;
    eyes->AddComponent<vk::FlareLayer>()->SetEnabled(false);
    eyes->AddComponent<vk::AudioListener>()->SetEnabled(false);
    auto* group = eyes->AddComponent<CameraComponentsGroup>();
    group->SetComponents();
    // Through the open doors the sky turns with the player's view.
    group->syncSpaceCamerasRotation = true;
    player->cameraGroup = group;
    auto* look = eyes->AddComponent<FirstPersonLook>();
    look->character = go->transform();
    // Eyes on the monitor at first.
    look->velocity = {0, -14};
    auto* zoom = eyes->AddComponent<Zoom>();
    zoom->camera = camera;

    vk::GameObject* outside = vk::GameObject::Create("ExteriorCamera", eyes->transform());
    auto* exterior = outside->AddComponent<vk::Camera>();
    exterior->SetEnabled(false);
    // Over the sky and space cameras, which the camera manager runs while space shows through the doors.
    exterior->clearFlags = vk::CameraClearFlags::Depth;
    exterior->nearClipPlane = 0.1f;
    exterior->farClipPlane = 5000;
    exterior->cullingMask = kOutside;
    exterior->depth = 2;
    player->exteriorCamera = exterior;

    auto* crouch = go->AddComponent<Crouch>();
    crouch->headToLower = eyes->transform();
    crouch->colliderToLower = capsule;
    crouch->movement = movement;

    auto* audio = go->AddComponent<FirstPersonAudio>();
    audio->character = movement;
    audio->groundCheck = ground;
    audio->jump = jump;
    audio->crouch = crouch;
    audio->stepAudio = Source(go, room_sounds::Steps(1.9f, 3), true, 0.5f);
    audio->runningAudio = Source(go, room_sounds::Steps(3.0f, 4), true, 0.6f);
    audio->crouchedAudio = Source(go, room_sounds::Steps(1.2f, 5), true, 0.35f);
    audio->landingAudio = Source(go, nullptr, false, 0.7f);
    audio->jumpAudio = Source(go, nullptr, false, 0.5f);
    audio->crouchStartAudio = Source(go, nullptr, false, 0.4f);
    audio->crouchEndAudio = Source(go, nullptr, false, 0.4f);
    audio->landingSFX = {room_sounds::Thud(11), room_sounds::Thud(12)};
    audio->jumpSFX = {room_sounds::Thud(21)};
    audio->crouchStartSFX = {room_sounds::Thud(31)};
    audio->crouchEndSFX = {room_sounds::Thud(41)};
    return go;
}

const vk::TemplateRegistration kPlayerTemplate(companion_templates::kPlayer, Player);

}  // namespace

// The walking player's first-person controller: walking and running, looking, jumping, crouching, the ground
// check, zoom and step sounds, driven by keys and mouse or by the on-screen joystick and touch buttons.
#pragma once
#include <functional>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Singleton.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

// A touch button the controller reads: held between its press and release events.
template <class Self>
class TouchHoldButton : public vk::Component,
                        public vk::Singleton<Self>,
                        public vk::IPointerDownHandler,
                        public vk::IPointerUpHandler {
public:
    bool Pressed() const { return pressed_; }
    void SetPressed(bool value) { pressed_ = value; }
    void OnPointerDown(vk::PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(vk::PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }
    void Awake() override { vk::Singleton<Self>::ClaimInstance(); }
    static Self* Instance() { return vk::Singleton<Self>::Instance(); }
    bool wantsFrameCallbacks() const override { return false; }

private:
    bool pressed_ = false;
};
class JumpButton : public TouchHoldButton<JumpButton> {};
class CrouchButton : public TouchHoldButton<CrouchButton> {};
class RunButton : public TouchHoldButton<RunButton> {};

class GroundCheck : public vk::Component {
public:
    static constexpr float kOriginOffset = 0.001f;
    float distanceThreshold = 0.15f;
    bool isGrounded = true;
    unsigned layerMask = 0xFFFFFFFFu;
    vk::Event<> Grounded;

    // Casts the ground ray and stores the result.
    void Check();
    void LateUpdate() override { Check(); }
};

class FirstPersonMovement : public vk::Component {
public:
    float speed = 5;
    bool canRun = true;
    float runSpeed = 9;
    vk::KeyCode runningKey = vk::KeyCode::LeftShift;
    // The last one, if any, replaces the walking and running speed.
    std::vector<std::function<float()>> speedOverrides;
    vk::Ref<vk::Rigidbody> rigidbody;

    bool IsRunning() const { return isRunning_; }
    void FixedUpdate() override;

private:
    bool isRunning_ = false;
};

class FirstPersonLook : public vk::Component {
public:
    // The body turned by horizontal look.
    vk::Ref<vk::Transform> character;
    float sensitivity = 2;
    float touchhSensitivity = 0.5f;
    float smoothing = 1.5f;
    // Accumulated look angles (x yaw, y pitch, degrees) and this frame's smoothed change.
    vk::Vector2 velocity{0, 0};
    vk::Vector2 frameVelocity{0, 0};

    void Update() override;
    // Applies `velocity` to the camera and the body.
    void Apply();
};

class Jump : public vk::Component {
public:
    float jumpStrength = 110;
    bool jumpRequested = false;
    vk::Ref<vk::Rigidbody> rigidbody;
    vk::Ref<GroundCheck> groundCheck;
    vk::Event<> Jumped;

    void Update() override;
    void FixedUpdate() override;
};

class Crouch : public vk::Component {
public:
    vk::KeyCode key = vk::KeyCode::LeftControl;
    float movementSpeed = 2;
    float crouchYHeadPosition = 1;
    vk::Ref<vk::Transform> headToLower;
    vk::Ref<vk::CapsuleCollider> colliderToLower;
    vk::Ref<FirstPersonMovement> movement;
    bool IsCrouched() const { return isCrouched_; }
    vk::Event<> CrouchStart, CrouchEnd;

    void LateUpdate() override;

private:
    bool isCrouched_ = false;
    bool headRemembered_ = false, colliderRemembered_ = false;
    float defaultHeadYLocalPosition = 0, defaultColliderHeight = 0;
};

class Zoom : public vk::Component {
public:
    float defaultFOV = 60, maxZoomFOV = 15;
    float currentZoom = 0;
    float sensitivity = 1;
    vk::Ref<vk::Camera> camera;

    void Awake() override;
    void Update() override;
};

class FirstPersonAudio : public vk::Component {
public:
    // Metres per physics step above which steps sound.
    float velocityThreshold = 0.01f;
    vk::Ref<FirstPersonMovement> character;
    vk::Ref<GroundCheck> groundCheck;
    vk::Ref<Jump> jump;
    vk::Ref<Crouch> crouch;
    // Loops: walking, running, crouched.
    vk::Ref<vk::AudioSource> stepAudio, runningAudio, crouchedAudio;
    // One-shots and their sources.
    vk::Ref<vk::AudioSource> landingAudio, jumpAudio, crouchStartAudio, crouchEndAudio;
    std::vector<vk::AudioClipPtr> landingSFX, jumpSFX, crouchStartSFX, crouchEndSFX;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // A clip of `clips` at random, another than the one the source played last when there are two or more.
    static vk::AudioClipPtr PickDifferent(const std::vector<vk::AudioClipPtr>& clips, const vk::AudioClipPtr& last);

private:
    void PlayRandom(vk::AudioSource* source, const std::vector<vk::AudioClipPtr>& clips);
    void SetLoop(vk::AudioSource* playing);
    vk::Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    int groundedToken_ = 0, jumpedToken_ = 0, crouchStartToken_ = 0, crouchEndToken_ = 0;
};

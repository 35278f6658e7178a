// The first-person controller of the walking player.
#include "src/interior/FirstPerson.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/hud/FlightUI.h"
#include "src/interior/VORNAKMonitor.h"

namespace {
// Null when there is no vessel or no monitor; the look code then treats no pointer as being over
// the monitor's interface.
VORNAKMonitor* Monitor() {
    VORNAK* vessel = VORNAK::Instance();
    return vessel ? vessel->monitor.get() : nullptr;
}
// Without a camera manager the walking view is assumed, so mouse look still works.
bool WalkingView() {
    CameraManager* cameras = CameraManager::Instance();
    return !cameras || cameras->ActiveCamera() == CameraManager::GameCamera::Interior;
}
}  // namespace

// ---- Ground ----

void GroundCheck::Check() {
    // The ray starts 0.001 above the feet so that it does not begin exactly on the floor. With the
    // default threshold it is 0.3 long and reaches 0.299 below the position.
    const vk::Vector3 origin = transform()->position() + vk::Vector3::up() * kOriginOffset;
    const bool hit = vk::Physics::Raycast(origin, vk::Vector3::down(), distanceThreshold * 2, layerMask,
                                          vk::QueryTriggerInteraction::Ignore);
    // Fires only on the change from air to ground, and before the flag is updated, so listeners
    // still read isGrounded as false. The flag starts true, which keeps a player who begins on the
    // floor from landing at once.
    if (hit && !isGrounded) Grounded.Invoke();
    isGrounded = hit;
}

// ---- Walking ----

void FirstPersonMovement::FixedUpdate() {
    RunButton* run = RunButton::Instance();
    isRunning_ = canRun && (vk::Input::GetKey(runningKey) || (run && run->Pressed()));
    float target = isRunning_ ? runSpeed : speed;
    // An override also beats running, yet isRunning_ stays true while the run key is held.
    // FirstPersonAudio therefore has to test crouching before running.
    if (!speedOverrides.empty()) target = speedOverrides.back()();
    vk::Rigidbody* body = rigidbody.get();
    if (!body) return;
    const FlightUI* panel = FlightUI::Instance();
    const vk::Vector2 input =
        panel ? panel->GetInputVector() : vk::Vector2(vk::Input::GetAxis("Horizontal"), vk::Input::GetAxis("Vertical"));
    const vk::Quaternion rotation = body->rotation();
    // Turning the velocity into the body's own frame isolates the speed along its up axis. That
    // part is kept so falls and jumps carry on, while the sideways parts are replaced. With input
    // (0, 1), speed 5 and a fall of 3, the local velocity is (0, -3, 5).
    const float vertical = (vk::Quaternion::Inverse(rotation) * body->velocity()).y;
    body->SetVelocity(rotation * vk::Vector3(input.x * target, vertical, input.y * target));
}

// ---- Looking ----

void FirstPersonLook::Update() {
    vk::Vector2 raw{0, 0};
    if (vk::Input::touchSupported()) {
        VORNAKMonitor* monitor = Monitor();
        // Fingers on the monitor's interface are not counted, so one finger there and one
        // elsewhere still turns the view. Two free fingers leave the input at zero.
        int free = 0;
        vk::Touch only;
        for (int i = 0; i < vk::Input::touchCount(); ++i) {
            const vk::Touch t = vk::Input::GetTouch(i);
            if (monitor && monitor->IsPointerOverUI(t.position.x, t.position.y)) continue;
            ++free;
            only = t;
        }
        if (free == 1 && only.phase == vk::TouchPhase::Moved) raw = only.deltaPosition * touchhSensitivity;
    } else {
        // The walking view captures the mouse on a click outside the interface; Escape lets it go.
        const vk::Vector3 mouse = vk::Input::mousePosition();
        VORNAKMonitor* monitor = Monitor();
        if (WalkingView() && vk::Input::GetMouseButtonDown(0) && !(monitor && monitor->IsPointerOverUI(mouse.x, mouse.y))) {
            vk::Input::SetCursorLockState(vk::CursorLockMode::Locked);
            vk::Input::SetCursorVisible(false);
        } else if ((vk::Input::GetKeyDown(vk::KeyCode::Escape) || !WalkingView()) && vk::Input::cursorLocked()) {
            // Reached by Escape or by leaving the walking view, so another camera never keeps a
            // captured pointer.
            vk::Input::SetCursorLockState(vk::CursorLockMode::None);
            vk::Input::SetCursorVisible(true);
        }
        // With the pointer visible the input stays zero, and the smoothing below lets any
        // remaining turn die away.
        if (!vk::Input::cursorVisible())
            raw = vk::Vector2(vk::Input::GetAxisRaw("Mouse X"), vk::Input::GetAxisRaw("Mouse Y")) * sensitivity;
    }
    // The default 1.5 gives k = 0.667: an input of 3 from rest moves the view by 2, and a
    // following zero input by 0.667. Values from 0 to 1 give k = 1, which means no smoothing.
    const float k = vk::Mathf::Clamp01(1.0f / smoothing);
    frameVelocity = frameVelocity + (raw - frameVelocity) * k;
    velocity = velocity + frameVelocity;
    // Pitch stops at straight up and straight down; yaw is left unbounded.
    velocity.y = vk::Mathf::Clamp(velocity.y, -90.0f, 90.0f);
    Apply();
}

void FirstPersonLook::Apply() {
    // Pitch turns only this transform and yaw only the character, so looking up does not tilt the
    // body. Both rotations are overwritten from the stored angles, so a new view direction has to
    // be set through velocity.
    transform()->SetLocalRotation(vk::Quaternion::AngleAxis(-velocity.y, vk::Vector3::right()));
    if (character) character->SetLocalRotation(vk::Quaternion::AngleAxis(velocity.x, vk::Vector3::up()));
}

// ---- Jumping ----

void Jump::Update() {
    JumpButton* button = JumpButton::Instance();
    const bool wants = (vk::Input::GetButtonDown("Jump") && vk::Input::GetAxis("Jump") > 0) || (button && button->Pressed());
    // The flag carries the press over to the physics step, since a button-down lasts a single
    // frame and might fall between two steps.
    if (wants && groundCheck && groundCheck->isGrounded && !jumpRequested) jumpRequested = true;
}

void Jump::FixedUpdate() {
    if (!jumpRequested || !rigidbody) return;
    // VelocityChange ignores the body's mass. At a step of 0.02 s the default strength adds 110 *
    // 0.02 = 2.2 m/s per push.
    rigidbody->AddForce(vk::Vector3::up() * jumpStrength * vk::Time::fixedDeltaTime(), vk::ForceMode::VelocityChange);
    Jumped.Invoke();
    // The push repeats every step until the body has left the ground.
    if (!groundCheck || !groundCheck->isGrounded) jumpRequested = false;
}

// ---- Crouching ----

void Crouch::LateUpdate() {
    CrouchButton* button = CrouchButton::Instance();
    const bool held = vk::Input::GetKey(key) || (button && button->Pressed());
    if (held) {
        if (headToLower) {
            // The standing height is taken once, before the head is first lowered. Reading it
            // again while crouched would store the lowered height as the default.
            if (!headRemembered_) {
                defaultHeadYLocalPosition = headToLower->localPosition().y;
                headRemembered_ = true;
            }
            vk::Vector3 p = headToLower->localPosition();
            p.y = crouchYHeadPosition;
            headToLower->SetLocalPosition(p);
        }
        if (colliderToLower) {
            if (!colliderRemembered_) {
                defaultColliderHeight = colliderToLower->height();
                colliderRemembered_ = true;
            }
            // The capsule shrinks by as much as the head drops. A head at 1.6 lowered to 1 and a
            // capsule of 1.8 give a height of 1.2; without a head the capsule is halved.
            const float lower = headToLower ? defaultHeadYLocalPosition - crouchYHeadPosition : defaultColliderHeight * 0.5f;
            const float height = std::max(defaultColliderHeight - lower, 0.0f);
            colliderToLower->SetHeight(height);
            // A centre at half the height keeps the capsule's bottom at local zero, so the feet
            // stay on the floor.
            colliderToLower->SetCenter(vk::Vector3(0, height / 2, 0));
        }
        if (!isCrouched_) {
            isCrouched_ = true;
            // Copied into the override, so a change to movementSpeed takes effect only at the next
            // crouch.
            const float crouchSpeed = movementSpeed;
            if (movement) movement->speedOverrides.push_back([crouchSpeed] { return crouchSpeed; });
            CrouchStart.Invoke();
        }
    } else if (isCrouched_) {
        if (headToLower && headRemembered_) {
            vk::Vector3 p = headToLower->localPosition();
            p.y = defaultHeadYLocalPosition;
            headToLower->SetLocalPosition(p);
        }
        if (colliderToLower && colliderRemembered_) {
            colliderToLower->SetHeight(defaultColliderHeight);
            colliderToLower->SetCenter(vk::Vector3(0, defaultColliderHeight / 2, 0));
        }
        isCrouched_ = false;
        // Takes off the last override, so the one pushed at the start of the crouch must be on top
        // again by now.
        if (movement && !movement->speedOverrides.empty()) movement->speedOverrides.pop_back();
        CrouchEnd.Invoke();
    }
}

// ---- Zoom ----

void Zoom::Awake() {
    if (!camera) camera = GetComponent<vk::Camera>();
    // The camera's own setting replaces the field's initial 60 as the unzoomed view.
    if (camera) defaultFOV = camera->fieldOfView;
}

void Zoom::Update() {
    // One unit of scroll moves the zoom by 0.05 at sensitivity 1, so 20 units cover the full
    // range.
    currentZoom = vk::Mathf::Clamp01(currentZoom + vk::Input::mouseScrollDelta().y * sensitivity * 0.05f);
    // Blends between the two angles: with 60 and 15, a zoom of 0.5 gives 37.5 degrees. It is
    // written every frame, so a field of view set elsewhere does not last.
    if (camera) camera->fieldOfView = defaultFOV + (maxZoomFOV - defaultFOV) * currentZoom;
}

// ---- Step sounds ----

vk::AudioClipPtr FirstPersonAudio::PickDifferent(const std::vector<vk::AudioClipPtr>& clips, const vk::AudioClipPtr& last) {
    if (clips.empty()) return nullptr;
    if (clips.size() == 1) return clips[0];
    vk::AudioClipPtr pick;
    // Draws again until the clip differs from the last one, so the list must contain at least one
    // other clip.
    do {
        pick = clips[static_cast<size_t>(vk::Random::Range(0, static_cast<int>(clips.size())))];
    } while (pick == last);
    return pick;
}

void FirstPersonAudio::PlayRandom(vk::AudioSource* source, const std::vector<vk::AudioClipPtr>& clips) {
    if (!source) return;
    // The source itself remembers the last clip, because SetClip below leaves it there for the
    // next call.
    vk::AudioClipPtr clip = PickDifferent(clips, source->clip());
    if (!clip) return;
    source->SetClip(clip);
    source->Play();
}

void FirstPersonAudio::Start() {
    // The callbacks hold a Ref and test it before use instead of relying on a raw pointer to this
    // component.
    vk::Ref<FirstPersonAudio> self(this);
    if (groundCheck)
        groundedToken_ = groundCheck->Grounded.Subscribe([self] { if (self) self->PlayRandom(self->landingAudio.get(), self->landingSFX); });
    if (jump) jumpedToken_ = jump->Jumped.Subscribe([self] { if (self) self->PlayRandom(self->jumpAudio.get(), self->jumpSFX); });
    if (crouch) {
        crouchStartToken_ = crouch->CrouchStart.Subscribe(
            [self] { if (self) self->PlayRandom(self->crouchStartAudio.get(), self->crouchStartSFX); });
        crouchEndToken_ = crouch->CrouchEnd.Subscribe(
            [self] { if (self) self->PlayRandom(self->crouchEndAudio.get(), self->crouchEndSFX); });
    }
}

void FirstPersonAudio::OnDestroy() {
    // Each token must go back to the event that issued it, which is why the four are stored
    // separately.
    if (groundCheck) groundCheck->Grounded.Unsubscribe(groundedToken_);
    if (jump) jump->Jumped.Unsubscribe(jumpedToken_);
    if (crouch) {
        crouch->CrouchStart.Unsubscribe(crouchStartToken_);
        crouch->CrouchEnd.Unsubscribe(crouchEndToken_);
    }
}

void FirstPersonAudio::SetLoop(vk::AudioSource* playing) {
    for (vk::AudioSource* source : {stepAudio.get(), runningAudio.get(), crouchedAudio.get()}) {
        // Skipping unset sources also keeps a null `playing` from matching one; null simply stops
        // all three loops.
        if (!source) continue;
        if (source == playing) {
            // A loop that is already sounding is left alone, since this runs on every physics
            // step.
            if (!source->isPlaying()) source->Play();
        } else if (source->isPlaying()) {
            source->Stop();
        }
    }
}

void FirstPersonAudio::FixedUpdate() {
    const vk::Vector3 position = transform()->position();
    // The first step has no earlier position and counts as standing still, so the spawn point
    // causes no step sound.
    vk::Vector3 moved = hasLastPosition_ ? position - lastPosition_ : vk::Vector3::zero();
    lastPosition_ = position;
    hasLastPosition_ = true;
    // Height is dropped so that only movement across the floor counts.
    moved.y = 0;
    const bool grounded = !groundCheck || groundCheck->isGrounded;
    vk::AudioSource* loop = nullptr;
    // At a step of 0.02 s the default threshold equals 0.5 m/s, while walking at 5 m/s covers 0.1
    // m per step. The distance really covered is measured, so pushing against a wall stays silent.
    if (moved.magnitude() >= velocityThreshold && grounded) {
        if (crouch && crouch->IsCrouched()) loop = crouchedAudio.get();
        else if (character && character->IsRunning()) loop = runningAudio.get();
        else loop = stepAudio.get();
    }
    SetLoop(loop);
}

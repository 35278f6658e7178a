// The observer's keys, and the hand-over of the rendered spaces between the vessel and the observer.
#include "src/cameras/ObserverControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CelestialCameraOrbit.h"
#include "src/cameras/ExtendedFlycam.h"
#include "src/cameras/FlyTarget.h"
#include "src/cameras/SkyboxCamera.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"

namespace {
// Null gives false, so callers can pass an entry of the body list unchecked.
bool Visitable(const AstroBody* body) {
    return body && (body->astroKind == AstroKind::Planet || body->astroKind == AstroKind::Moon ||
                    body->astroKind == AstroKind::Star);
}
}  // namespace

// O is handled before the observing check, so the press that enters the observer already lets N
// and F act in the same frame, while the press that leaves it shuts them out at once. Without a
// universe no key is read.
void ObserverControls::Update() {
    if (!UniverseManager::Instance()) return;
    if (vk::Input::GetKeyDown(vk::KeyCode::O)) {
        if (observing_) Leave();
        else Enter();
    }
    if (!observing_) return;
    if (vk::Input::GetKeyDown(vk::KeyCode::N)) FlyToNextBody();
    if (vk::Input::GetKeyDown(vk::KeyCode::F)) ToggleFreeFlight();
}

// Does nothing unless there is a camera manager and the fly target has a body of its own, because
// that body is what gets moved; a second call while observing is ignored too.
void ObserverControls::Enter() {
    CameraManager* cameras = CameraManager::Instance();
    AstroBody* self = flyTarget ? flyTarget->astroBody.get() : nullptr;
    if (!cameras || !self || observing_) return;
    observing_ = true;
    // Remembered before the rigs are switched off, so that Leave can hand the same view back.
    leftView_ = cameras->ActiveCamera();
    // The vessel's rigs rest; the sky stays and turns with the observer.
    if (CameraComponentsGroup* local = cameras->localSpace.get()) local->SetGroupEnabled(false);
    if (CameraComponentsGroup* onFoot = cameras->fpsCamera.get()) onFoot->SetGroupEnabled(false);
    if (cameras->spaceCamera) cameras->spaceCamera->SetEnabled(false);
    if (cameras->farSpaceCamera) cameras->farSpaceCamera->SetEnabled(false);
    SkyboxCamera::SetEnabled(true);
    if (cameras->astroBody) self->SetPosition(cameras->astroBody->Position());
    // Starting with the local rig's rotation keeps the player's line of sight across the switch.
    if (cameras->localSpace) transform()->SetRotation(cameras->localSpace->transform()->rotation());
    if (camera) camera->SetEnabled(true);
    if (flycam) flycam->SetEnabled(false);
    // Without a probe, or with a probe that has no parent body, the observer starts with no flight
    // target.
    GlobeCoordinates* probe = GlobeCoordinates::Instance();
    AstroBody* below = probe ? probe->Parent() : nullptr;
    if (flyTarget && below) flyTarget->SetTarget(below);
}

// Undoes Enter from the observer's side first: targets are cleared and its cameras switched off
// before the origin goes back to the vessel. It re-enables none of the vessel's rigs itself but
// passes the remembered view to the camera manager.
void ObserverControls::Leave() {
    if (!observing_) return;
    observing_ = false;
    if (flyTarget) {
        // A flight under way ends where it is.
        flyTarget->SetTarget(nullptr);
    }
    if (orbit) orbit->SetTarget(nullptr);
    if (flycam) flycam->SetEnabled(false);
    if (camera) camera->SetEnabled(false);
    VORNAK* vessel = VORNAK::Instance();
    UniverseManager* universe = UniverseManager::Instance();
    if (universe && vessel && vessel->VornakAstroBody) {
        // The vessel's surroundings were laid out around the observer's bodies: re-anchor them on the vessel at once.
        universe->keepAtOrigin = vessel->VornakAstroBody.get();
        universe->UpdateReferenceFrame();
    }
    // Comes last, after the reference frame has been rebuilt around the vessel.
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetActiveCamera(leftView_);
}

// Walks the body list once as a ring, beginning just after the last target, and flies to the first
// visitable body. With five bodies and the last target at index 3, the order tried is 4, 0, 1, 2,
// 3.
void ObserverControls::FlyToNextBody() {
    UniverseManager* universe = UniverseManager::Instance();
    if (!universe || !flyTarget) return;
    const AstroBody* last = flyTarget->lastTarget.get();
    const auto& bodies = universe->bodies;
    // Stays 0 when there is no last target or it is no longer listed, so the search then begins at
    // the head of the list.
    size_t start = 0;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].get() == last) start = i + 1;
    for (size_t k = 0; k < bodies.size(); ++k) {
        AstroBody* body = bodies[(start + k) % bodies.size()].get();
        // The last target is passed over, so if it is the only visitable body nothing changes.
        if (Visitable(body) && body != last) {
            if (flycam) flycam->SetEnabled(false);
            flyTarget->SetTarget(body);
            return;
        }
    }
}

void ObserverControls::ToggleFreeFlight() {
    if (!flycam) return;
    const bool free = !flycam->enabled();
    if (free) {
        // The free camera moves its own body: it holds the rendered spaces while it flies.
        if (orbit) orbit->SetTarget(nullptr);
        UniverseManager* universe = UniverseManager::Instance();
        if (universe && flycam->astroBody) universe->keepAtOrigin = flycam->astroBody.get();
        // The free camera keeps its own yaw and pitch, so both are seeded from the present view
        // before it is enabled. Pitch is made signed and turned round: 350 becomes 10, and 20
        // becomes -20.
        const vk::Vector3 e = transform()->eulerAngles();
        flycam->rotationX = e.y;
        flycam->rotationY = e.x > 180 ? 360 - e.x : -e.x;
    }
    flycam->SetEnabled(free);
}

// Copies the observer's rotation and field of view to the sky camera each frame, after Update has
// handled the keys.
void ObserverControls::LateUpdate() {
    if (!observing_ || !camera) return;
    SkyboxCamera::SetCameraRotation(transform()->rotation());
    SkyboxCamera::SetFov(camera->fieldOfView);
}

void ObserverControls::DescribeState(vk::JsonValue& out) const {
    out.Set("observing", observing_);
    const FlyTarget* fly = flyTarget.get();
    out.Set("flying", fly && fly->Flying());
    out.Set("freeFlight", flycam && flycam->enabled());
}

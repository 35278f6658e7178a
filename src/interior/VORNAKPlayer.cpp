// The walking player's inside-and-outside logic.
#include "src/interior/VORNAKPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/customisation/ExteriorShell.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/VORNAKInterior.h"
#include "src/universe/FloatingOrigin.h"

// Keeps the player's layers, camera masks, ground mask and parent in step with the side of the
// doors it stands on. Leaving the door area's trigger decides the side; an exit outward also
// stores the area in doorArea, which LateUpdate watches until the player has gone far enough round
// and away for the room to be hidden, then clears. Apart from that, the camera manager's view
// decides whether the body is kinematic: Start subscribes to it and OnDestroy unsubscribes.
void VORNAKPlayer::Awake() {
    ClaimInstance();
    SetLayer(interior_layers::kInside);
}

void VORNAKPlayer::Start() {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) return;
    cameras_ = cameras;
    vk::Ref<VORNAKPlayer> self(this);
    viewToken_ = cameras->viewSwitched.Subscribe([self](CameraManager::GameCamera view) {
        if (self && self->rigidbody) self->rigidbody->SetIsKinematic(view != CameraManager::GameCamera::Interior);
    });
    // The handler above runs on a switch of view, so the view already active at this moment is
    // applied by hand.
    if (rigidbody) rigidbody->SetIsKinematic(cameras->ActiveCamera() != CameraManager::GameCamera::Interior);
}

void VORNAKPlayer::OnDestroy() {
    // The manager is held as a plain component, so the cast recovers its type. If Start found no
    // manager the cast gives null and the token, which then belongs to no subscription, is not
    // used.
    if (auto* cameras = dynamic_cast<CameraManager*>(cameras_.get())) cameras->viewSwitched.Unsubscribe(viewToken_);
    ReleaseInstance();
}

void VORNAKPlayer::SetLayer(int layer) {
    gameObject()->SetLayer(layer);
    for (vk::Transform* child : transform()->children()) child->gameObject()->SetLayer(layer);
}

void VORNAKPlayer::SetInsideVORNAK(bool value) {
    insideVORNAK = value;
    // LateUpdate reads the object's layer to tell whether the player is outside, so the layer has
    // to change together with the flag.
    SetLayer(value ? interior_layers::kInside : interior_layers::kOutside);
    if (exteriorCamera) exteriorCamera->cullingMask = value ? onlyExterior : exteriorAndShell;
    if (groundCheck) groundCheck->layerMask = value ? groundInterior : groundExterior;
    // Back inside, the walking camera draws the room again (walking away took it off).
    if (value && cameraGroup && cameraGroup->camera) cameraGroup->camera->cullingMask |= interior_layers::kRoomMask;
}

float VORNAKPlayer::CheckAngle(const vk::Transform& t) const {
    // Only positions count, not where the player looks. With the area at the origin and its
    // forward along +z, a player at (0, 0, -3) gets 0 degrees, one at (3, 0, 0) gets 90 and one at
    // (0, 0, 3) gets 180.
    return vk::Vector3::Angle(t.forward(), t.position() - transform()->position());
}

void VORNAKPlayer::OnTriggerExit(vk::Collider* other) {
    if (!other || !other->CompareTag(kDoorAreaTag)) return;
    vk::Transform* area = other->transform();
    if (CheckAngle(*area) < kEnterAngle) {
        // Forgetting the area stops LateUpdate from hiding the room around a player who has just
        // come back in.
        doorArea.reset();
        SetInsideVORNAK(true);
        transform()->SetParent(area->parent());
        return;
    }
    doorArea = area;
    SetInsideVORNAK(false);
    FloatingOrigin* origin = FloatingOrigin::Instance();
    vk::Transform* root = origin && origin->gameObject() ? origin->sceneRoot.get() : nullptr;
    transform()->SetParent(root);
}

void VORNAKPlayer::LateUpdate() {
    if (exteriorCamera && cameraGroup && cameraGroup->camera) {
        // The room hides the world outside unless the doors are open or the player is out there.
        VORNAK* vessel = VORNAK::Instance();
        VORNAKInterior* interior = vessel ? vessel->interior.get() : nullptr;
        const bool outsideSeen = (interior && interior->Doors()) || gameObject()->layer() == interior_layers::kOutside;
        const bool on = cameraGroup->camera->enabled() && outsideSeen;
        if (exteriorCamera->enabled() != on) exteriorCamera->SetEnabled(on);
        exteriorCamera->fieldOfView = cameraGroup->camera->fieldOfView;
    }
    vk::Transform* area = doorArea.get();
    if (!area) return;
    // Straight out in front of the doors the angle is near 180, so the room stays; at 90 degrees
    // and 3 units away both tests pass and it is hidden.
    if (CheckAngle(*area) >= kAwayAngle) return;
    if (vk::Vector3::Distance(transform()->position(), area->position()) <= kAwayDistance) return;
    VORNAK* vessel = VORNAK::Instance();
    if (VORNAKInterior* interior = vessel ? vessel->interior.get() : nullptr) {
        interior->SetVisible(false);
        interior->SetDoors(false);
    }
    if (ExteriorShell* shell = vessel ? vessel->activeShell.get() : nullptr) shell->EnableVisuals(true);
    // The room's walls and floor stand round the shell; drawn over the outside they would hide it.
    if (cameraGroup && cameraGroup->camera) cameraGroup->camera->cullingMask &= ~interior_layers::kRoomMask;
    // With the area forgotten, the hiding runs once for each walk outward.
    doorArea.reset();
}

void VORNAKPlayer::DescribeState(vk::JsonValue& out) const {
    out.Set("cameraGroup", cameraGroup ? vk::JsonValue(cameraGroup->gameObject()->name()) : vk::JsonValue());
    out.Set("InsideVORNAK", insideVORNAK);
    out.Set("doorArea", doorArea ? vk::JsonValue(doorArea->gameObject()->name()) : vk::JsonValue());
    const vk::Vector3 p = transform()->position();
    vk::JsonValue position = vk::JsonValue::MakeArray();
    for (float v : {p.x, p.y, p.z}) position.Push(v);
    out.Set("worldPosition", position);
    out.Set("kinematic", rigidbody && rigidbody->isKinematic());
}

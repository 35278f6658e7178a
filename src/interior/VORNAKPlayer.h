// The walking player: whether it is inside or outside the vessel, and what follows from that (its layers, what
// its cameras and ground check see, the room hidden once it has walked away from the doors).
#pragma once
#include "engine/core/Singleton.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "src/interior/FirstPerson.h"
#include "src/scripting/StateDump.h"

class CameraComponentsGroup;

class VORNAKPlayer : public vk::Component, public vk::Singleton<VORNAKPlayer>, public IDescribeState {
public:
    static constexpr const char* kDoorAreaTag = "VORNAKDoorArea";
    // Facing into the vessel below this angle to the door area's forward axis.
    static constexpr float kEnterAngle = 90;
    // Walked away: facing away within this angle and farther than kAwayDistance from the door area.
    static constexpr float kAwayAngle = 116;
    static constexpr float kAwayDistance = 2;

    vk::Ref<vk::Rigidbody> rigidbody;
    // Authored: the first-person camera group.
    vk::Ref<CameraComponentsGroup> cameraGroup;
    // Authored: the camera that shows the world outside the room.
    vk::Ref<vk::Camera> exteriorCamera;
    // Authored layer masks: what the exterior camera sees from inside and from outside, and what counts as ground.
    unsigned onlyExterior = 0, exteriorAndShell = 0, groundInterior = 0, groundExterior = 0;
    vk::Ref<GroundCheck> groundCheck;
    // The door area last left outward, while the player is near it.
    vk::Ref<vk::Transform> doorArea;

    static VORNAKPlayer* Instance() { return vk::Singleton<VORNAKPlayer>::Instance(); }

    bool InsideVORNAK() const { return insideVORNAK; }
    void SetInsideVORNAK(bool value);
    // The body's object and its direct children.
    void SetLayer(int layer);
    // Degrees between t's forward axis and the direction from the player to t.
    float CheckAngle(const vk::Transform& t) const;

    void Awake() override;
    // Follows the camera manager's views: the body moves only in the walking view.
    void Start() override;
    void OnDestroy() override;
    void OnTriggerExit(vk::Collider* other) override;
    // Follows the doors once walked out, and keeps the exterior camera with the walking camera.
    void LateUpdate() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    bool insideVORNAK = false;
    vk::Ref<vk::Component> cameras_;
    int viewToken_ = 0;
};

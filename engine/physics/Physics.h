// Shared physics types (force modes, contacts, collisions, ray hits) and the static query and gravity API.
#pragma once
#include <vector>
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace vk {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How an added force or torque turns into a velocity change in the next physics step.
enum class ForceMode {
    Force,           // newtons: divided by the mass (torque: by the inertia), times the step
    Acceleration,    // m/s² (rad/s²): times the step, mass ignored
    Impulse,         // N·s: divided by the mass (torque: by the inertia), applied once
    VelocityChange,  // m/s (rad/s): applied once, mass ignored
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Per-axis freezes of a rigid body, along (position) and about (rotation) the world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    constexpr unsigned all = static_cast<unsigned>(RigidbodyConstraints::FreezeAll);
    return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) & all);
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

// One point of a contact, seen from the receiving side: the normal points from the other collider toward
// this one; separation is negative while the two overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A collision as delivered to OnCollisionEnter/Stay/Exit of one side; every field describes the other side.
struct Collision {
    // The other side's rigid body object when it has one, else the other collider's object.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    // Total normal impulse of the contact in this step, as received by this side (N·s); zero on exit.
    Vector3 impulse;
    // The other side's velocity minus this side's, as they were at the start of the step.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The rigid body's transform when the collider has one, else the collider's own.
    Transform* transform = nullptr;
};

// Queries and global settings of the current world's physics. A layer mask holds bit i for layer i of the
// collider's object. Queries see transforms as they are now (moves by code are synced first).
struct Physics {
    static constexpr unsigned AllLayers = 0xFFFFFFFFu;

    // Starts at (0, −9.81, 0) in every world.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries asked with UseGlobal report triggers; true by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Nearest hit along the ray; the direction need not be unit length (a zero one hits nothing).
    // Colliders that the ray starts inside are not reported.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, unsigned layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        unsigned layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (one hit each, its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity, unsigned layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, unsigned layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, unsigned layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, unsigned layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into the caller's list (cleared first), whose storage a steady caller reuses.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                              unsigned layerMask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transforms moved by code into the physics world now (queries and steps do it themselves).
    static void SyncTransforms();

    // The layer collision matrix, for this and every later world: objects on two layers that ignore each other
    // neither collide nor meet in triggers (queries are filtered by their own masks). Every pair collides at
    // first; the change applies to pairs that meet after it.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace vk

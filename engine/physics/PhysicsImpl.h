// Inside the physics module: the Bullet world, the records kept per body and collider, and conversions.
#pragma once
#include <array>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace vk {
class Terrain;
}

namespace vk::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized(); }

// Broadphase groups. Pairs that can never report or respond (static with static or kinematic, kinematic with
// kinematic) are filtered out before the narrow phase; queries use their own group, which every mask holds.
enum Group : int {
    kDynamic = 1 << 0,
    kStatic = 1 << 1,
    kKinematic = 1 << 2,
    kStaticTrigger = 1 << 3,
    kBodyTrigger = 1 << 4,
    kQuery = 1 << 5,
};
constexpr int kMaskDynamic = kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger | kQuery;
constexpr int kMaskStatic = kDynamic | kBodyTrigger | kQuery;
constexpr int kMaskKinematic = kDynamic | kStaticTrigger | kBodyTrigger | kQuery;
constexpr int kMaskStaticTrigger = kDynamic | kKinematic | kBodyTrigger | kQuery;
constexpr int kMaskBodyTrigger = kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger | kQuery;

// What a Bullet object's user index says its user pointer is.
enum ObjectKind : int { kKindBody = 1, kKindCollider = 2 };

struct BodyRec;

// A built shape and whatever it reads from (mesh arrays, heights), which must live as long as it does.
struct ShapeBundle {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    btTransform offset = btTransform::getIdentity();  // shape frame in the collider's (unscaled) frame
    bool concave = false;
    float volume = 0;
    btVector3 centroid{0, 0, 0};  // in the shape frame
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint32_t id = 0;
    BodyRec* body = nullptr;  // owner; null while static
    ShapeBundle shape;
    Vector3 builtScale{1, 1, 1};
    unsigned long long terrainVersion = 0;
    const void* terrainData = nullptr;
    bool shapeDirty = false;
    // The static object or trigger ghost; null for a solid collider of a body (it lives in the compound).
    std::unique_ptr<btCollisionObject> object;
    // Shape frame relative to the owner's object frame (position and rotation of its transform), and relative
    // to the body frame (centre of mass) once in a compound.
    btTransform relObject = btTransform::getIdentity();
    btTransform relBody = btTransform::getIdentity();
    unsigned long long version = 0;  // transform version last synced
    bool trigger = false;            // as built: the collider's flag when it was last attached

    bool isTrigger() const { return trigger; }
    int layer() const { return collider->gameObject()->layer(); }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // A lone solid is used as the body's shape itself (cheaper to collide than a compound of one): as it is
    // when it already sits at the centre of mass, or as a hull baked into the body frame.
    bool direct = false;
    std::unique_ptr<btCollisionShape> baked;
    std::vector<ColliderRec*> solids;  // child i of the compound is solids[i]
    std::vector<ColliderRec*> triggers;
    btTransform bodyLocal = btTransform::getIdentity();  // body frame in the object frame
    btVector3 inertia{1, 1, 1};
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    unsigned long long version = 0;
    btVector3 preVelocity{0, 0, 0};

    btTransform ObjectPose() const { return body->getWorldTransform() * bodyLocal.inverse(); }
};

// Contacts of one collider pair found in a step, with the pair's lower id as side A.
struct PairNow {
    uint64_t key = 0;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool touching = false;       // close enough to begin a contact
    btVector3 impulseOnA{0, 0, 0};
    struct Point {
        btVector3 onA, onB, normalTowardA;
        float distance;
    };
    std::vector<Point> points;
};

struct ActivePair {
    uint64_t key = 0;
    uint32_t a = 0, b = 0;
    bool trigger = false;
};

// One contact point as read from Bullet, before points are grouped by collider pair.
struct RawPoint {
    uint64_t key;
    ColliderRec* a;
    ColliderRec* b;
    btVector3 onA, onB, normalTowardA;
    btScalar distance;
    btScalar impulse;
    uint32_t seq;  // place in Bullet's order, so a plain sort can keep each pair's points in it
};

enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

struct PendingEvent {
    EventType type;
    uint32_t a, b;
    size_t now = SIZE_MAX;  // index into the step's pairs, for contact data
};

// Whether a query's layer mask holds the layer (one outside 0..31 is in none).
inline bool LayerIn(int layer, unsigned mask) { return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u); }

// The layer collision matrix shared by every world: bit j of entry i is set when layers i and j collide.
std::array<uint32_t, 32>& LayerMatrix();

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct Impl {
    Impl();
    ~Impl();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btGhostPairCallback> ghostCallback;
    OverlapFilter filter;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;

    uint32_t nextId = 1;
    std::unordered_map<Collider*, std::unique_ptr<ColliderRec>> colliders;
    std::unordered_map<uint32_t, ColliderRec*> collidersById;
    std::vector<ColliderRec*> colliderOrder;  // registration order, for deterministic sweeps
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> bodyOrder;
    std::vector<Terrain*> terrains;

    // Contacts. The step's pairs are kept between steps (only the first pairCount are live) to reuse storage.
    std::vector<PairNow> pairsNow;
    size_t pairCount = 0;
    std::vector<RawPoint> rawPoints;
    // Pairs in contact after the last step, sorted by key like the step's pairs, so the two merge in one walk.
    std::vector<ActivePair> active;
    std::vector<ActivePair> nextActive;
    std::vector<PendingEvent> events;
    // Per-step scratch kept between steps so a steady step allocates nothing.
    std::vector<char> wasActive;
    std::vector<std::pair<int, size_t>> poseOrder;
    std::vector<PendingEvent> collisionEvents;
    std::vector<ContactPoint> contactScratch;
    unsigned long long removals = 0;  // bumped whenever a collider leaves, so delivery rechecks only then
    // What the last sync saw, so one with nothing to do costs a read: the count of changes to the poses it
    // watches (every collider's and body's node and the nodes above them), and whether records changed since
    // (a collider, body or setting added, removed or changed). Terrain data changes without moving anything, so
    // a world with terrain colliders syncs in full every time.
    unsigned long long syncedPoses = 0;
    bool recordsChanged = true;
    int terrainColliders = 0;
    // The world's objects as the last sync left them, each with the object whose layer its queries read (a
    // loose collider's, or a body's one solid's; null for a body of several), so a query can pass over other
    // layers without visiting the records.
    // Adding or removing an object marks the records changed, so the next query's sync lists them again.
    struct QueryObject {
        btCollisionObject* object;
        const GameObject* layerOf;
    };
    std::vector<QueryObject> queryObjects;

    // Records.
    BodyRec* AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    ColliderRec* AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    BodyRec* FindOwner(const Collider* c) const;
    void Attach(ColliderRec* c, BodyRec* owner);
    void Detach(ColliderRec* c);
    void DropPairsOf(uint32_t colliderId);

    // Shapes and poses.
    ShapeBundle MakeShape(const Collider* c, const Vector3& scale) const;
    btTransform ColliderPose(const ColliderRec& c) const;  // shape frame in world space, from the transforms
    btTransform ObjectPoseOf(const Transform* t) const;
    void RebuildBody(BodyRec* b);
    void ApplyBodySettings(BodyRec* b);
    void AddBodyToWorld(BodyRec* b);
    void RemoveBodyFromWorld(BodyRec* b);
    void AddObjectToWorld(ColliderRec* c);
    void RemoveObjectFromWorld(ColliderRec* c);
    void RebuildStatic(ColliderRec* c);
    void Teleport(BodyRec* b);
    void PlaceTriggers(BodyRec* b);
    void WakeTouching(btCollisionObject* obj);
    void WakeOverlapping(btCollisionObject* obj);
    void Sync();

    // Step.
    void Step(float dt);
    void ApplyMotion(BodyRec* b, float dt);
    void CollectContacts();
    void WriteBack();
    void BuildEvents();
    void Deliver();
    void DeliverSide(const PendingEvent& e, ColliderRec* self, ColliderRec* other, bool selfIsA);

    // Lookups from Bullet objects.
    ColliderRec* ColliderAt(const btCollisionObject* obj, int childIndex) const;
    ColliderRec* ColliderOf(const btCollisionObjectWrapper* w) const;
    // Asked of every object a query meets, so kept where it inlines.
    bool PassesQuery(const ColliderRec* c, unsigned layerMask, bool hitTriggers) const {
        return c && LayerIn(c->layer(), layerMask) && (hitTriggers || !c->isTrigger());
    }
};

}  // namespace vk::physics_detail

// Physics queries (ray casts, line casts, sphere overlaps) with layer and trigger filtering, and the static API.
#include "engine/physics/Physics.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace vk {

using namespace physics_detail;

namespace {

// Whether a query (ray or overlap) looks at a broadphase proxy: the filter groups must meet, and a loose
// collider, or one of a body's solids, must pass the layer and trigger filters (the hit itself tells the
// body's children apart).
bool QueryNeeds(const Impl& impl, const btBroadphaseProxy* proxy, int group, int groupMask, unsigned mask,
                bool triggers) {
    if (!(proxy->m_collisionFilterGroup & groupMask) || !(group & proxy->m_collisionFilterMask)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kKindCollider)
        return impl.PassesQuery(static_cast<const ColliderRec*>(obj->getUserPointer()), mask, triggers);
    if (obj->getUserIndex() != kKindBody) return false;
    const auto* b = static_cast<const BodyRec*>(obj->getUserPointer());
    return std::any_of(b->solids.begin(), b->solids.end(),
                       [&](const ColliderRec* c) { return impl.PassesQuery(c, mask, triggers); });
}

struct RayHitRec {
    ColliderRec* collider = nullptr;
    btScalar fraction = 2;
    btVector3 normal{0, 1, 0};
};

// What a ray query gathers: the nearest hit, the nearest hit of every collider, or any one hit (a yes-or-no
// question, which is answered by the first hit that passes the filters).
enum class Gather { Nearest, Every, Any };

// Gathers hits that pass the layer and trigger filters.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(const Impl& world, unsigned layerMask, bool withTriggers, Gather gather, const btVector3& start,
                 const btVector3& end)
        : impl(world), mask(layerMask), triggers(withTriggers), all(gather == Gather::Every),
          any(gather == Gather::Any), from(start), to(end) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = -1;
    }

    bool answered() const { return any && best.collider; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(impl, proxy, m_collisionFilterGroup, m_collisionFilterMask, mask, triggers);
    }

    // The collider of a compound body a hit came from; triangle hits inside a compound carry the triangle,
    // not the child, so those are told apart by casting against each concave child alone.
    ColliderRec* Resolve(const btCollisionWorld::LocalRayResult& r) const {
        const btCollisionObject* obj = r.m_collisionObject;
        if (obj->getUserIndex() == kKindCollider) return static_cast<ColliderRec*>(obj->getUserPointer());
        if (obj->getUserIndex() != kKindBody) return nullptr;
        auto* b = static_cast<BodyRec*>(obj->getUserPointer());
        if (b->direct) return b->solids.empty() ? nullptr : b->solids.front();
        if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) {
            int i = r.m_localShapeInfo->m_triangleIndex;
            return i >= 0 && i < static_cast<int>(b->solids.size()) ? b->solids[i] : nullptr;
        }
        ColliderRec* only = nullptr;
        int concave = 0;
        for (ColliderRec* c : b->solids)
            if (c->shape.concave) {
                only = c;
                ++concave;
            }
        if (concave <= 1) return only;
        const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        ColliderRec* nearest = only;
        btScalar bestGap = 1e30f;
        for (ColliderRec* c : b->solids) {
            if (!c->shape.concave) continue;
            btCollisionWorld::ClosestRayResultCallback one(from, to);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), c->shape.shape.get(),
                                            obj->getWorldTransform() * c->relBody, one);
            if (!one.hasHit()) continue;
            const btScalar gap = std::fabs(one.m_closestHitFraction - r.m_hitFraction);
            if (gap < bestGap) {
                bestGap = gap;
                nearest = c;
            }
        }
        return nearest;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = Resolve(r);
        if (!c || !impl.PassesQuery(c, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            auto it = std::find_if(hits.begin(), hits.end(), [&](const RayHitRec& h) { return h.collider == c; });
            if (it == hits.end())
                hits.push_back({c, r.m_hitFraction, normal});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, normal};
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < best.fraction) {
            best = {c, r.m_hitFraction, normal};
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }

    const Impl& impl;
    unsigned mask;
    bool triggers;
    bool all;
    bool any;
    btVector3 from, to;
    RayHitRec best;
    std::vector<RayHitRec> hits;
};

// Where the segment from `from` to `to` enters a sphere it starts outside of, as a fraction of the segment, with
// the outward normal there; false when it misses, starts inside or on the surface, or would enter past its end.
// Worked in double: a line from across the system grazing a planet near its far end would lose the answer to
// cancellation in float.
bool SegmentEntersSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                         btScalar& fraction, btVector3& normal) {
    const double mx = double(from.x()) - centre.x(), my = double(from.y()) - centre.y(),
                 mz = double(from.z()) - centre.z();
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y(), dz = double(to.z()) - from.z();
    const double outside = mx * mx + my * my + mz * mz - double(radius) * radius;
    const double along = mx * dx + my * dy + mz * dz;
    if (outside <= 0 || along >= 0) return false;
    const double length2 = dx * dx + dy * dy + dz * dz;
    const double disc = along * along - length2 * outside;
    if (disc < 0) return false;
    const double t = (-along - std::sqrt(disc)) / length2;
    if (t > 1) return false;
    fraction = static_cast<btScalar>(t);
    normal = btVector3(static_cast<btScalar>(mx + t * dx), static_cast<btScalar>(my + t * dy),
                       static_cast<btScalar>(mz + t * dz)) /
             radius;
    return true;
}

// Casts a segment against the world's objects one by one. A lone sphere (a static collider or trigger, or a
// body whose only solid sits at its centre of mass) is solved in closed form; any other shape goes through
// Bullet's test of one object, behind the ray's test of its bounds.
struct SegmentCast {
    SegmentCast(const btVector3& start, const btVector3& end, RayCollector& into) : from(start), to(end), cb(into) {}

    // The ray's slab-test terms as Bullet's own world ray test sets them up, worked out on first need (a query
    // that meets only spheres has none).
    void PrepareBoundsTest() {
        if (prepared) return;
        prepared = true;
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            invDir[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            signs[i] = invDir[i] < 0;
        }
        lambdaMax = dir.dot(to - from);
    }

    void Test(btCollisionObject* obj) {
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        if (cb.answered() || !proxy || !cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return;
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            btScalar fraction;
            btVector3 normal;
            if (SegmentEntersSphere(from, to, obj->getWorldTransform().getOrigin(),
                                    static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal)) {
                btCollisionWorld::LocalRayResult hit(obj, nullptr, normal, fraction);
                cb.addSingleResult(hit, true);
            }
            return;
        }
        if (!inBroadphase) {
            PrepareBoundsTest();
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar enter;
            if (!btRayAabb2(from, invDir, signs, bounds, enter, 0, lambdaMax)) return;
        }
        const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb);
    }

    btVector3 from, to;
    RayCollector& cb;
    bool prepared = false;
    btVector3 invDir;
    unsigned signs[3];
    btScalar lambdaMax;
    bool inBroadphase = false;  // the broadphase has already tested the object's bounds
};

// The broadphase's walk of its trees, handing each object whose bounds the segment crosses to the cast.
struct BroadphaseSegment : btBroadphaseRayCallback {
    explicit BroadphaseSegment(SegmentCast& c) : cast(c) {
        c.PrepareBoundsTest();
        m_rayDirectionInverse = c.invDir;
        for (int i = 0; i < 3; ++i) m_signs[i] = c.signs[i];
        m_lambda_max = c.lambdaMax;
        cast.inBroadphase = true;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        cast.Test(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    SegmentCast& cast;
};

// A handful of objects are cheaper to test in a row than to find through the broadphase's trees.
constexpr int kScanAllBelow = 64;

void CastSegment(const Impl& impl, const btVector3& from, const btVector3& to, RayCollector& cb) {
    SegmentCast cast(from, to, cb);
    if (impl.queryObjects.size() < kScanAllBelow) {
        for (const Impl::QueryObject& q : impl.queryObjects) {
            if (cb.answered()) break;
            // An object on a layer outside the mask is passed over here, before its records are read.
            if (q.layerOf && !LayerIn(q.layerOf->layer(), cb.mask)) continue;
            cast.Test(q.object);
        }
        return;
    }
    BroadphaseSegment walk(cast);
    impl.broadphase->rayTest(from, to, walk);
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Impl& world, const btCollisionObject* shape, unsigned layerMask, bool withTriggers,
                     std::vector<Collider*>& into)
        : impl(world), probe(shape), mask(layerMask), triggers(withTriggers), found(into) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryNeeds(impl, proxy, m_collisionFilterGroup, m_collisionFilterMask, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRec* c = impl.ColliderOf(other);
        if (!c || !impl.PassesQuery(c, mask, triggers)) return 0;
        if (std::find(found.begin(), found.end(), c->collider) == found.end()) found.push_back(c->collider);
        return 0;
    }

    const Impl& impl;
    const btCollisionObject* probe;
    unsigned mask;
    bool triggers;
    std::vector<Collider*>& found;
};

// A finite ray length that reaches past everything in the world (Bullet casts segments).
float ReachFrom(btBroadphaseInterface* bp, const Vector3& origin, float maxDistance) {
    btVector3 lo, hi;
    bp->getBroadphaseAabb(lo, hi);
    if (lo.x() > hi.x() || lo.y() > hi.y() || lo.z() > hi.z()) return 0;
    const btVector3 o = ToBt(origin);
    btVector3 far;
    for (int i = 0; i < 3; ++i) far[i] = std::max(std::fabs(o[i] - lo[i]), std::fabs(o[i] - hi[i]));
    const float reach = far.length() * 1.01f + 1.0f;
    return std::min(maxDistance, reach);
}

bool HitsTriggers(const Impl& impl, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? impl.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

RaycastHit MakeHit(const RayHitRec& h, const btVector3& from, const btVector3& to, float length) {
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, h.fraction));
    hit.normal = FromBt(h.normal.length2() > 0 ? h.normal.normalized() : h.normal);
    hit.distance = h.fraction * length;
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
    return hit;
}

}  // namespace

// ---------------------------------------------------------------- service queries

namespace {
// Syncs code-moved transforms, then turns a ray into the segment the world can be hit along (its direction
// normalised, its length clipped to the world's reach); false when nothing can be hit.
bool RaySegment(Impl& I, const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
                btVector3& to, float& reach) {
    I.Sync();
    const float len = direction.magnitude();
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    reach = ReachFrom(I.broadphase.get(), origin, maxDistance);
    if (!(reach > 0)) return false;
    from = ToBt(origin);
    to = ToBt(origin + direction / len * reach);
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           unsigned layerMask, QueryTriggerInteraction triggers) {
    Impl& I = *impl_;
    btVector3 from, to;
    float reach = 0;
    if (!RaySegment(I, origin, direction, maxDistance, from, to, reach)) return false;
    RayCollector cb(I, layerMask, HitsTriggers(I, triggers), hit ? Gather::Nearest : Gather::Any, from, to);
    CastSegment(I, from, to, cb);
    if (!cb.best.collider) return false;
    if (hit) *hit = MakeHit(cb.best, from, to, reach);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 unsigned layerMask, QueryTriggerInteraction triggers) {
    Impl& I = *impl_;
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float reach = 0;
    if (!RaySegment(I, origin, direction, maxDistance, from, to, reach)) return out;
    RayCollector cb(I, layerMask, HitsTriggers(I, triggers), Gather::Every, from, to);
    CastSegment(I, from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RayHitRec& a, const RayHitRec& b) { return a.fraction < b.fraction; });
    for (const RayHitRec& h : cb.hits) out.push_back(MakeHit(h, from, to, reach));
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, unsigned layerMask,
                                 QueryTriggerInteraction triggers) {
    Impl& I = *impl_;
    I.Sync();
    out.clear();
    if (!(radius >= 0)) return;
    const bool hitTriggers = HitsTriggers(I, triggers);
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(I, &probe, layerMask, hitTriggers, out);
    I.world->contactTest(&probe, cb);
}

// ---------------------------------------------------------------- static API

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& m = physics_detail::LayerMatrix();
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        m[layer1] &= ~bit2;
        m[layer2] &= ~bit1;
    } else {
        m[layer1] |= bit2;
        m[layer2] |= bit1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !((physics_detail::LayerMatrix()[layer1] >> layer2) & 1u);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().SetQueriesHitTriggers(value); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            unsigned layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, unsigned layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    return PhysicsWorld::Get().Raycast(start, d, &hit, d.magnitude(), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, unsigned layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    return PhysicsWorld::Get().Raycast(start, d, nullptr, d.magnitude(), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, unsigned layerMask,
                            QueryTriggerInteraction triggers) {
    PhysicsWorld::Get().OverlapSphere(center, radius, out, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace vk

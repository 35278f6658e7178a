// The physics service over Bullet: body and collider records, syncing code moves, the step and its callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Terrain.h"

namespace vk {

namespace physics_detail {

namespace {

// Bullet's contact-added hook is one global function pointer with no user argument, so
// OnContactAdded finds its records through this pointer. The Impl constructed last holds it, and
// ~Impl gives it up only while it is still the holder.
Impl* gContactImpl = nullptr;

// A contact closer than this (or one the solver had to push apart) begins a collision; once begun, it lasts as
// long as the pair keeps contact points.
constexpr btScalar kCollisionEnterDistance = 0.001f;

// Index of the compound child a wrapper chain comes from (child shapes carry their index), or -1.
int ChildIndexOf(const btCollisionObjectWrapper* w) {
    // The walk goes from the innermost shape outward and stops at the first user index that is not
    // negative. A mesh triangle carries Bullet's default of -1, so the search passes on to its
    // parent. RebuildBody numbers a body's solids from 0 and Attach writes -1 on loose shapes,
    // which keeps the two cases apart.
    for (; w; w = w->m_parent) {
        int ui = w->getCollisionShape()->getUserIndex();
        if (ui >= 0) return ui;
    }
    return -1;
}

// Runs for every new or refreshed contact point: remembers which child collider each side is, so contacts can
// be told apart per collider, and combines the two colliders' surface values.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    // The wrappers exist only during the narrow phase, so the child indices are stored in the
    // point itself. CollectContacts reads them back after the solve and passes them to ColliderAt.
    const int i0 = ChildIndexOf(w0), i1 = ChildIndexOf(w1);
    cp.m_index0 = i0;
    cp.m_index1 = i1;
    if (!gContactImpl) return false;
    const ColliderRec* c0 = gContactImpl->ColliderAt(w0->getCollisionObject(), i0);
    const ColliderRec* c1 = gContactImpl->ColliderAt(w1->getCollisionObject(), i1);
    if (c0 && c1) {
        // A plain average replaces Bullet's own combination of the two values: frictions of 0.6
        // and 0.2 give 0.4. Bullet makes this call when at least one of the objects has
        // CF_CUSTOM_MATERIAL_CALLBACK, which Attach and ApplyBodySettings set.
        cp.m_combinedFriction = 0.5f * (c0->collider->friction() + c1->collider->friction());
        cp.m_combinedRestitution = 0.5f * (c0->collider->bounciness() + c1->collider->bounciness());
    }
    return true;
}

// Registered as a post-tick callback, so it runs once the solver has finished and the contact
// points hold their applied impulses. The world's user info is the Impl given to
// setInternalTickCallback.
void TickCallback(btDynamicsWorld* world, btScalar) {
    static_cast<Impl*>(world->getWorldUserInfo())->CollectContacts();
}

// The body a Bullet object moves with (null for static ones); parts of one body never meet each other.
const void* OwnerOf(const btCollisionObject* o) {
    // Both branches yield a BodyRec address, so a body and a trigger ghost attached to it compare
    // equal in the overlap filter.
    if (o->getUserIndex() == kKindBody) return o->getUserPointer();
    if (o->getUserIndex() == kKindCollider) return static_cast<const ColliderRec*>(o->getUserPointer())->body;
    return nullptr;
}

// Positions may differ by about 1e-5 units (the limit is on the squared length). The dot product
// of two unit quaternions is the cosine of half the angle between them, so its limit allows
// roughly a thousandth of a radian; the absolute value is needed because q and -q are the same
// rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Callers pass the lower id first, so a pair has one key whichever way Bullet orders it. The first
// id fills the high half: ids 3 and 7 give (3 << 32) | 7, and sorting by key sorts by the first
// id, then by the second.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

btVector3 Abs(const btVector3& v) { return {std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())}; }

// Volume and centroid of a closed triangle mesh (signs of the winding cancel out); zero when open or empty.
void MeshVolume(const std::vector<btVector3>& v, const std::vector<int>& idx, float& volume, btVector3& centroid) {
    // Sums signed tetrahedra spanned by the origin and each triangle. The corners (1,0,0),
    // (0,1,0), (0,0,1) give d = 1/6. A tetrahedron's centroid is the mean of its four corners, and
    // the origin adds nothing, hence the division by 4.
    double vol = 0, cx = 0, cy = 0, cz = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= static_cast<int>(v.size()) || i1 >= static_cast<int>(v.size()) ||
            i2 >= static_cast<int>(v.size()))
            continue;
        const btVector3 &a = v[i0], &b = v[i1], &c = v[i2];
        double d = a.dot(b.cross(c)) / 6.0;
        vol += d;
        cx += d * (a.x() + b.x() + c.x()) / 4.0;
        cy += d * (a.y() + b.y() + c.y()) / 4.0;
        cz += d * (a.z() + b.z() + c.z()) / 4.0;
    }
    // A volume this small would blow up the division below. The centroid is left untouched, and
    // MakeShape takes the zero as its cue to use the bounding box instead.
    if (std::fabs(vol) < 1e-12) {
        volume = 0;
        return;
    }
    volume = static_cast<float>(std::fabs(vol));
    // The weighted sums and vol change sign together when the winding is reversed, so an
    // inside-out mesh gets the same centroid; only the volume needs the absolute value.
    centroid = btVector3(static_cast<btScalar>(cx / vol), static_cast<btScalar>(cy / vol),
                         static_cast<btScalar>(cz / vol));
}

}  // namespace

std::array<uint32_t, 32>& LayerMatrix() {
    // Built on first use with every bit set. The overlap filter reads just one of the two entries
    // for a pair, and Bullet decides which proxy comes first, so whoever changes the matrix must
    // write bit j of entry i and bit i of entry j together.
    static std::array<uint32_t, 32> matrix = [] {
        std::array<uint32_t, 32> m;
        m.fill(0xFFFFFFFFu);
        return m;
    }();
    return matrix;
}

namespace {
// A body answers with the layer of its rigid body's object, not with the layers of its solids,
// while a loose collider or trigger ghost answers with its own. The -1 for an object of neither
// kind makes the filter skip the layer matrix.
int LayerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kKindCollider) return static_cast<const ColliderRec*>(o->getUserPointer())->layer();
    if (o->getUserIndex() == kKindBody) {
        const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        return b->rb ? b->rb->gameObject()->layer() : 0;
    }
    return -1;
}
}  // namespace

// Bullet asks this when two bounding boxes start to overlap, before a pair is created. The group
// and mask test must pass in both directions: static against kinematic fails because neither mask
// holds the other's group.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const int l0 = LayerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const int l1 = LayerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (l0 >= 0 && l1 >= 0 && !((LayerMatrix()[l0] >> l1) & 1u)) return false;
    const void* own0 = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const void* own1 = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // Two unowned objects both return null, which must not count as sharing a body, so null is
    // ruled out before the comparison.
    return !(own0 && own0 == own1);
}

Impl::Impl() {
    // The world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
    // they are made first, and the destructor resets them after the world.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Gravity, drag and forces are applied to the velocities before each step, so Bullet's own stay off.
    world->setGravity(btVector3(0, 0, 0));
    // With this off, Bullet refreshes the bounds of active objects only. Code that moves a static
    // or sleeping object must therefore call updateSingleAabb itself, as Sync, Teleport,
    // PlaceTriggers and Step do; otherwise the broadphase keeps using the old box.
    world->setForceUpdateAllAabbs(false);
    ghostCallback = std::make_unique<btGhostPairCallback>();
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback.get());
    world->getPairCache()->setOverlapFilterCallback(&filter);
    world->setInternalTickCallback(&TickCallback, this, false);
    // Penetration is resolved by moving bodies apart rather than by extra impulse, so a contact's impulse is
    // what stopping the bodies took.
    world->getSolverInfo().m_splitImpulse = 1;
    // Bullet uses the split path for contacts whose distance is below this threshold, so zero
    // sends every overlapping contact there, however shallow, and its position correction stays
    // out of the reported impulse.
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    gContactAddedCallback = &OnContactAdded;
    gContactImpl = this;
}

// Tears down in a fixed order: objects leave the world, the components' back pointers are cleared,
// the records with their shapes go, and the Bullet parts follow in reverse order of construction.
// The loop runs from the end because a removal shortens the array.
Impl::~Impl() {
    // Take every object out of the world before the records that own them go.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
        btCollisionObject* o = world->getCollisionObjectArray()[i];
        if (btRigidBody* rb = btRigidBody::upcast(o))
            world->removeRigidBody(rb);
        else
            world->removeCollisionObject(o);
    }
    // Components can outlive this world. A null rec_ makes later calls such as ColliderChanged
    // return early and lets FindOwner pass over the body, where a stale pointer would reach freed
    // records.
    for (auto& [c, rec] : colliders) c->rec_ = nullptr;
    for (auto& [rb, rec] : bodies) rb->rec_ = nullptr;
    colliders.clear();
    bodies.clear();
    if (gContactImpl == this) {
        gContactImpl = nullptr;
        gContactAddedCallback = nullptr;
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// ---------------------------------------------------------------- lookups

ColliderRec* Impl::ColliderAt(const btCollisionObject* obj, int childIndex) const {
    // A loose collider or ghost is its own record, so the child index is ignored. For a body the
    // index picks from solids, which RebuildBody keeps in the same order as the compound's
    // children; an index out of range falls back to the first solid, and a body without solids
    // gives null.
    if (obj->getUserIndex() == kKindCollider) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() == kKindBody) {
        auto* b = static_cast<BodyRec*>(obj->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
        return b->solids.empty() ? nullptr : b->solids.front();
    }
    return nullptr;
}

ColliderRec* Impl::ColliderOf(const btCollisionObjectWrapper* w) const {
    return ColliderAt(w->getCollisionObject(), ChildIndexOf(w));
}

// ---------------------------------------------------------------- shapes and poses

btTransform Impl::ObjectPoseOf(const Transform* t) const {
    // Scale is left out because Bullet transforms hold rotation and translation only. MakeShape
    // works the scale into the geometry instead, which is why a scale change needs a new shape.
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// A terrain takes only the position of its transform: rotation is replaced by identity and scale
// is not used. Other kinds put the shape's offset after the object's pose.
btTransform Impl::ColliderPose(const ColliderRec& c) const {
    const Transform* t = c.collider->transform();
    if (c.collider->kind() == Collider::Kind::Terrain)
        return btTransform(btQuaternion::getIdentity(), ToBt(t->position()) + c.shape.offset.getOrigin());
    return ObjectPoseOf(t) * c.shape.offset;
}

ShapeBundle Impl::MakeShape(const Collider* c, const Vector3& scale) const {
    ShapeBundle out;
    // Sizes use the absolute scale because an extent cannot be negative, while centres below use
    // the signed scale so that a mirrored object mirrors its collider. A centre at x = 1 under a
    // scale of -2 ends up at x = -2.
    const btVector3 s = Abs(ToBt(scale));
    const float kMin = 1e-4f;
    switch (c->kind()) {
        case Collider::Kind::Box: {
            auto* box = static_cast<const BoxCollider*>(c);
            btVector3 half = Abs(ToBt(box->size())) * s * 0.5f;
            // Flat boxes get a tiny thickness in place of zero: size (2, 0, 1) under scale (1, 1,
            // -2) gives half extents (1, 0.0001, 1).
            half.setMax(btVector3(kMin, kMin, kMin));
            auto shape = std::make_unique<btBoxShape>(half);
            // The margin sits inside a box; keep it well inside thin ones.
            shape->setMargin(std::min<btScalar>(0.04f, 0.2f * half[half.minAxis()]));
            out.shape = std::move(shape);
            out.offset.setOrigin(ToBt(Vector3::Scale(box->center(), scale)));
            out.volume = 8 * half.x() * half.y() * half.z();
            break;
        }
        case Collider::Kind::Sphere: {
            auto* sph = static_cast<const SphereCollider*>(c);
            // A sphere cannot stretch, so the largest axis scale sets its radius: radius 0.5 under
            // scale (1, 3, 2) becomes 1.5.
            btScalar r = std::max(kMin, std::fabs(sph->radius()) * s[s.maxAxis()]);
            out.shape = std::make_unique<btSphereShape>(r);
            out.offset.setOrigin(ToBt(Vector3::Scale(sph->center(), scale)));
            out.volume = 4.0f / 3.0f * SIMD_PI * r * r * r;
            break;
        }
        case Collider::Kind::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            int axis = cap->direction();
            // The radius follows the larger scale of the two axes across the capsule and the
            // height follows the axis along it. Bullet's height leaves out the caps, hence h - 2r:
            // radius 0.5 and height 2 leave a cylinder of 1, while height 0.5 leaves 0, which is a
            // sphere.
            btScalar radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            btScalar r = std::max(kMin, std::fabs(cap->radius()) * radial);
            btScalar h = std::fabs(cap->height()) * s[axis];
            btScalar cyl = std::max<btScalar>(0, h - 2 * r);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, cyl);
            out.offset.setOrigin(ToBt(Vector3::Scale(cap->center(), scale)));
            out.volume = SIMD_PI * r * r * cyl + 4.0f / 3.0f * SIMD_PI * r * r * r;
            break;
        }
        case Collider::Kind::Mesh: {
            auto* mesh = static_cast<const MeshCollider*>(c);
            std::vector<btVector3> verts;
            verts.reserve(mesh->vertices().size());
            for (const Vector3& v : mesh->vertices()) verts.push_back(ToBt(Vector3::Scale(v, scale)));
            if (verts.empty()) {
                // An empty compound stands in for missing geometry, because Attach dereferences
                // the shape without a check. Its volume stays 0, so it adds no mass in
                // RebuildBody.
                out.shape = std::make_unique<btCompoundShape>();
                break;
            }
            btVector3 lo = verts[0], hi = verts[0];
            for (auto& v : verts) {
                lo.setMin(v);
                hi.setMax(v);
            }
            btVector3 ext = hi - lo;
            MeshVolume(verts, mesh->indices(), out.volume, out.centroid);
            // A mesh without a usable enclosed volume still needs a share of its body's mass, so
            // its bounding box supplies volume and centroid. Flat sides count as kMin thick to
            // keep the product above zero.
            if (out.volume <= 0) {
                out.volume = std::max(ext.x(), kMin) * std::max(ext.y(), kMin) * std::max(ext.z(), kMin);
                out.centroid = (lo + hi) * 0.5f;
            }
            const size_t triCount = mesh->indices().size() / 3;
            // Points without a single full triangle also become a hull, since a triangle mesh
            // shape would have nothing to hold. Passing false to addPoint puts off the bounds
            // update, so recalcLocalAabb has to run after the last point.
            if (mesh->convex() || triCount == 0) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (auto& v : verts) hull->addPoint(v, false);
                hull->optimizeConvexHull();
                hull->setMargin(0.005f);
                hull->recalcLocalAabb();
                out.shape = std::move(hull);
            } else {
                // Bullet reads the vertex and index arrays in place for as long as the shape
                // lives. They are therefore kept in the bundle beside it and must not be resized
                // once meshInterface has their addresses; moving the bundle keeps the heap buffers
                // where they are.
                out.vertexData.reserve(verts.size() * 3);
                for (auto& v : verts) {
                    out.vertexData.push_back(v.x());
                    out.vertexData.push_back(v.y());
                    out.vertexData.push_back(v.z());
                }
                const int vcount = static_cast<int>(verts.size());
                out.indexData.reserve(triCount * 3);
                // A trailing incomplete triangle is dropped: 7 indices make 2 triangles and 6
                // entries. A bad index is clamped into range (9 with 4 vertices becomes 3), which
                // keeps the triangle count that Bullet is given below; MeshVolume skips such a
                // triangle instead.
                for (size_t i = 0; i < triCount * 3; ++i)
                    out.indexData.push_back(std::clamp(mesh->indices()[i], 0, vcount - 1));
                out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(triCount), out.indexData.data(), static_cast<int>(3 * sizeof(int)), vcount,
                    out.vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
                auto tri = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
                tri->setMargin(0.01f);
                out.shape = std::move(tri);
                out.concave = true;
            }
            break;
        }
        case Collider::Kind::Terrain: {
            auto data = static_cast<const TerrainCollider*>(c)->ResolvedData();
            // Fewer than two samples per side form no cell, and the spacing below divides by res -
            // 1.
            if (!data || data->resolution() < 2) {
                out.shape = std::make_unique<btCompoundShape>();
                break;
            }
            const int res = data->resolution();
            const float hs = data->heightScale();
            out.heightData.resize(static_cast<size_t>(res) * res);
            for (size_t i = 0; i < out.heightData.size(); ++i) out.heightData[i] = data->heights()[i] * hs;
            auto hf = std::make_unique<btHeightfieldTerrainShape>(res, res, out.heightData.data(), 0.0f, hs, 1, false);
            // Heights are already scaled in heightData, so only the horizontal spacing is set
            // here. A row of res samples spans res - 1 cells: width 100 with 101 samples gives a
            // spacing of 1.
            hf->setLocalScaling(btVector3(data->width() / (res - 1), 1, data->length() / (res - 1)));
            hf->setMargin(0.01f);
            hf->buildAccelerator();
            out.shape = std::move(hf);
            // Bullet centres a height field on its box; the terrain starts at its corner.
            out.offset.setOrigin(btVector3(data->width() * 0.5f, hs * 0.5f, data->length() * 0.5f));
            out.concave = true;
            out.volume = std::max(data->width(), kMin) * std::max(hs, kMin) * std::max(data->length(), kMin);
            out.centroid = btVector3(0, 0, 0);
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- records

BodyRec* Impl::FindOwner(const Collider* c) const {
    // The search starts at the collider's own object and climbs, so the nearest registered body
    // wins. A Rigidbody without a record is passed over, and its colliders fall to the next body
    // up or become static.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->rec_) return rb->rec_;
    return nullptr;
}

BodyRec* Impl::AddBody(Rigidbody* rb) {
    recordsChanged = true;
    if (rb->rec_) return rb->rec_;
    auto rec = std::make_unique<BodyRec>();
    BodyRec* b = rec.get();
    b->rb = rb;
    b->id = nextId++;
    // Bullet wants a shape at construction, so an empty compound serves until RebuildBody puts the
    // real one in place.
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b->compound.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kKindBody);
    // Must be set before the loop below: FindOwner recognises a body by its rec_, so without it no
    // collider would be moved to this one.
    rb->rec_ = b;
    bodies[rb] = std::move(rec);
    bodyOrder.push_back(b);
    // Colliders below that now belong to this body rather than to a body further up (or to none).
    for (Collider* c : rb->GetComponentsInChildren<Collider>(true))
        if (c->rec_ && c->rec_->body != b && FindOwner(c) == b) {
            // Detach comes first because the record may still be in another body's list or own an
            // object in the world, and Attach overwrites the owner without undoing either.
            Detach(c->rec_);
            Attach(c->rec_, b);
        }
    RebuildBody(b);
    // Set after RebuildBody, which corrects the velocity for a shift of the centre of mass; the
    // component's stored values should not go through that correction.
    b->body->setLinearVelocity(rb->isKinematic_ ? btVector3(0, 0, 0) : ToBt(rb->velocity_));
    b->body->setAngularVelocity(rb->isKinematic_ ? btVector3(0, 0, 0) : ToBt(rb->angularVelocity_));
    return b;
}

void Impl::RemoveBody(Rigidbody* rb) {
    recordsChanged = true;
    auto it = bodies.find(rb);
    if (it == bodies.end()) return;
    BodyRec* b = it->second.get();
    // The simulated velocities go back into the component, where AddBody reads them, so a body
    // that is removed and added again goes on moving as before.
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    if (b->inWorld) RemoveBodyFromWorld(b);
    // Cleared before the colliders look for a new owner; otherwise FindOwner would hand them
    // straight back to the body being removed.
    rb->rec_ = nullptr;
    // A copy is needed because Detach erases from solids and triggers while the loop runs.
    std::vector<ColliderRec*> mine = b->solids;
    mine.insert(mine.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRec* c : mine) {
        Detach(c);
        // Colliders that are going away with the body wait for their own removal.
        if (c->collider->isActiveAndEnabled() && !c->collider->gameObject()->isDestroying())
            Attach(c, FindOwner(c->collider));
    }
    std::erase(bodyOrder, b);
    bodies.erase(it);
}

ColliderRec* Impl::AddCollider(Collider* c) {
    recordsChanged = true;
    if (c->rec_) return c->rec_;
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec* r = rec.get();
    r->collider = c;
    // Ids count up and a removed collider's id is not handed out again, so an event or active pair
    // that outlives its collider fails the lookup in collidersById and does not reach a newcomer.
    r->id = nextId++;
    Transform* t = c->transform();
    // The version and scale are noted as the shape is built, so the next Sync sees a difference
    // only if the transform changes after this point.
    r->version = t->version();
    r->builtScale = t->lossyScale();
    r->shape = MakeShape(c, r->builtScale);
    if (c->kind() == Collider::Kind::Terrain) {
        ++terrainColliders;
        auto data = static_cast<TerrainCollider*>(c)->ResolvedData();
        // Kept just to notice that the terrain uses another data object; Sync compares the address
        // and then the version to decide on a rebuild.
        r->terrainData = data.get();
        r->terrainVersion = data ? data->version() : 0;
    }
    c->rec_ = r;
    colliders[c] = std::move(rec);
    collidersById[r->id] = r;
    colliderOrder.push_back(r);
    Attach(r, FindOwner(c));
    return r;
}

void Impl::RemoveCollider(Collider* c) {
    recordsChanged = true;
    auto it = colliders.find(c);
    if (it == colliders.end()) return;
    ColliderRec* r = it->second.get();
    if (c->kind() == Collider::Kind::Terrain) --terrainColliders;
    // Detach needs the record whole: it takes the object out of the world, or swaps the body's
    // compound for an empty one, before the shape is freed. The active pairs are then dropped
    // without exit events, and the removals count tells a delivery in progress to check its
    // colliders again.
    Detach(r);
    DropPairsOf(r->id);
    ++removals;
    collidersById.erase(r->id);
    std::erase(colliderOrder, r);
    c->rec_ = nullptr;
    colliders.erase(it);
}

void Impl::Attach(ColliderRec* c, BodyRec* owner) {
    recordsChanged = true;
    c->body = owner;
    c->trigger = c->collider->isTrigger();
    // The shape may still carry a child index from an earlier place in a compound, and
    // ChildIndexOf would take it for a live one.
    c->shape.shape->setUserIndex(-1);
    // A solid of a body gets no Bullet object of its own. It joins the body's list, and the dirty
    // flag makes the next Sync build it into the shape, so its missing object is how Detach and
    // Sync tell it from a trigger.
    if (owner && !c->isTrigger()) {
        c->relObject = ObjectPoseOf(owner->rb->transform()).inverse() * ColliderPose(*c);
        owner->solids.push_back(c);
        owner->dirty = true;
        return;
    }
    std::unique_ptr<btCollisionObject> obj;
    if (c->isTrigger()) {
        // A ghost with no contact response still yields contact points for CollectContacts, while
        // the solver applies no push to either side.
        obj = std::make_unique<btGhostObject>();
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        obj = std::make_unique<btCollisionObject>();
    }
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    obj->setCollisionShape(c->shape.shape.get());
    obj->setUserPointer(c);
    obj->setUserIndex(kKindCollider);
    obj->setFriction(c->collider->friction());
    obj->setRestitution(c->collider->bounciness());
    c->object = std::move(obj);
    if (owner) {
        c->relObject = ObjectPoseOf(owner->rb->transform()).inverse() * ColliderPose(*c);
        owner->triggers.push_back(c);
        // Follows the simulated pose of the body, which can differ from the transform until the
        // next sync. A body still being added has no proper pose yet, and RebuildBody places its
        // triggers again at the end.
        c->object->setWorldTransform(owner->ObjectPose() * c->relObject);
    } else {
        c->object->setWorldTransform(ColliderPose(*c));
    }
    AddObjectToWorld(c);
}

void Impl::Detach(ColliderRec* c) {
    recordsChanged = true;
    if (BodyRec* b = c->body) {
        if (c->object) {
            std::erase(b->triggers, c);
        } else {
            std::erase(b->solids, c);
            // The compound still points at this shape: take the body out until it is rebuilt.
            if (b->inWorld) RemoveBodyFromWorld(b);
            // The body is switched to the empty compound before the old one is freed, so it does
            // not point at a dead shape. The body then stays out of the world until Sync sees the
            // dirty flag and RebuildBody adds it again.
            auto empty = std::make_unique<btCompoundShape>();
            b->body->setCollisionShape(empty.get());
            b->compound = std::move(empty);
            b->direct = false;
            b->dirty = true;
        }
    }
    if (c->object) {
        RemoveObjectFromWorld(c);
        c->object.reset();
    }
    c->body = nullptr;
}

void Impl::DropPairsOf(uint32_t id) {
    // Dropping a pair here means BuildEvents sends no exit for it, and if the two still touch in a
    // later step they count as newly met.
    std::erase_if(active, [&](const ActivePair& p) { return p.a == id || p.b == id; });
}

// ---------------------------------------------------------------- world membership

void Impl::AddObjectToWorld(ColliderRec* c) {
    recordsChanged = true;
    btCollisionObject* o = c->object.get();
    if (c->body) {
        world->addCollisionObject(o, kBodyTrigger, kMaskBodyTrigger);
        // Bullet skips a pair when neither side is active. A ghost that moves with a body is kept
        // awake, so it still meets static colliders and sleeping bodies; the unowned objects below
        // sleep and rely on the other side being awake.
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else if (c->isTrigger()) {
        world->addCollisionObject(o, kStaticTrigger, kMaskStaticTrigger);
        o->forceActivationState(ISLAND_SLEEPING);
    } else {
        world->addCollisionObject(o, kStatic, kMaskStatic);
        // Static objects only need their bounds refreshed when code moves them.
        o->forceActivationState(ISLAND_SLEEPING);
    }
}

void Impl::RemoveObjectFromWorld(ColliderRec* c) {
    recordsChanged = true;
    // Has to come before the removal, which destroys the contact manifolds that show who was
    // touching. Without it a sleeping body could hang in the air after its support is gone.
    WakeTouching(c->object.get());
    world->removeCollisionObject(c->object.get());
}

void Impl::AddBodyToWorld(BodyRec* b) {
    recordsChanged = true;
    if (b->kinematic) {
        world->addRigidBody(b->body.get(), kKinematic, kMaskKinematic);
        b->body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        world->addRigidBody(b->body.get(), kDynamic, kMaskDynamic);
        // A body that was kinematic still has deactivation disabled, and an ordinary activate does
        // not replace that state. Forcing the active tag lets it fall asleep again.
        if (b->body->getActivationState() == DISABLE_DEACTIVATION) b->body->forceActivationState(ACTIVE_TAG);
        b->body->activate(true);
    }
    b->inWorld = true;
}

void Impl::RemoveBodyFromWorld(BodyRec* b) {
    recordsChanged = true;
    // Neighbours are woken while the manifolds still exist, for the same reason as in
    // RemoveObjectFromWorld.
    WakeTouching(b->body.get());
    world->removeRigidBody(b->body.get());
    b->inWorld = false;
}

void Impl::WakeOverlapping(btCollisionObject* obj) {
    // A static collider moved onto sleeping bodies would not be noticed by them (neither side is awake).
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kKindBody && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    // The test uses the bounding box at the new pose, so bodies that are near but not touching may
    // be woken as well; they simply fall asleep again.
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    broadphase->aabbTest(lo, hi, waker);
}

void Impl::WakeTouching(btCollisionObject* obj) {
    // Walks all manifolds of the world, so the cost grows with the number of close pairs. A
    // manifold can exist without contact points, and its other body is woken too.
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj)
            other = m->getBody1();
        else if (m->getBody1() == obj)
            other = m->getBody0();
        if (other && other->getUserIndex() == kKindBody && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// ---------------------------------------------------------------- bodies

void Impl::ApplyBodySettings(BodyRec* b) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    // Records the mode the Bullet body is set up for. BodySettingsChanged compares it with the
    // component to see whether the mode has switched, and AddBodyToWorld picks the collision group
    // from it.
    b->kinematic = rb->isKinematic_;
    int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b->kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks a Bullet body static; a kinematic one must stay listed as moving.
        flags = (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    } else {
        body->setMassProps(std::max(rb->mass_, 1e-7f), b->inertia);
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();
    body->setDamping(0, 0);
    // No gyroscopic term: without torque the angular velocity stays as it is.
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
    const auto c = rb->constraints_;
    // A factor of 0 on a world axis makes the solver leave that component of the velocity alone,
    // and ApplyMotion multiplies by the same factors. Velocity already present on a newly frozen
    // axis is removed just below.
    body->setLinearFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                    HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body->setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                     HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    // The threshold is a mass-normalised kinetic energy, ½v² + ½ω²·I/m: as a speed and a spin rate.
    const btScalar energy = std::min(std::max(rb->sleepThreshold_, 0.0f), 1e30f);
    const btScalar inertiaPerMass =
        std::max((b->inertia.x() + b->inertia.y() + b->inertia.z()) / (3 * std::max(rb->mass_, 1e-7f)), 1e-6f);
    // With a threshold of 0.005 the speed limit is sqrt(0.01) = 0.1 m/s, and with an inertia per
    // mass of 0.1 the spin limit is sqrt(0.1), about 0.32 rad/s. The caps at 1e30 keep huge
    // thresholds finite.
    body->setSleepingThresholds(std::sqrt(2 * energy), std::sqrt(std::min(2 * energy / inertiaPerMass, 1e30f)));
}

void Impl::RebuildBody(BodyRec* b) {
    // The body leaves the world while its shape, mass and group change, and AddBodyToWorld near
    // the end registers it with the new bounds.
    if (b->inWorld) RemoveBodyFromWorld(b);
    Rigidbody* rb = b->rb;
    const btTransform objPose = ObjectPoseOf(rb->transform());
    const btTransform invObj = objPose.inverse();
    for (ColliderRec* c : b->solids) {
        // For a body that was using the old shape, Sync has already swapped in an empty compound,
        // so replacing the shape here leaves nothing pointing at it.
        if (c->shapeDirty) {
            c->builtScale = c->collider->transform()->lossyScale();
            c->shape = MakeShape(c->collider, c->builtScale);
            c->shapeDirty = false;
        }
        c->relObject = invObj * ColliderPose(*c);
    }

    // Mass spread over the solids by volume: centre of mass, then the inertia tensor about it and its axes.
    const btScalar mass = std::max(rb->mass_, 1e-7f);
    btScalar totalVolume = 0;
    btVector3 weighted(0, 0, 0);
    // Volumes act as weights: volumes 1 and 3 with centroids at x = 0 and x = 4 put the centre of
    // mass at x = 3. A centre set by the component wins over this, and a body without solids keeps
    // the object's origin.
    for (ColliderRec* c : b->solids) {
        totalVolume += c->shape.volume;
        weighted += (c->relObject * c->shape.centroid) * c->shape.volume;
    }
    btVector3 com(0, 0, 0);
    if (rb->explicitCenterOfMass_)
        com = ToBt(rb->centerOfMass_);
    else if (totalVolume > 0)
        com = weighted / totalVolume;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (totalVolume > 0) {
        for (ColliderRec* c : b->solids) {
            if (c->shape.volume <= 0) continue;
            // Density is taken as uniform over the body: with a mass of 8 and volumes of 1 and 3,
            // the shares are 2 and 6.
            const btScalar m = mass * c->shape.volume / totalVolume;
            btVector3 local(0, 0, 0);
            // Concave shapes and empty compounds do not yield a useful inertia from Bullet, so a
            // solid box of the same bounds stands in. A 2 × 2 × 2 box of mass 6 gives 6/12 · (4 +
            // 4) = 4 about each axis.
            if (c->shape.concave || c->shape.shape->isCompound()) {
                btVector3 lo, hi;
                c->shape.shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                local = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                                  e.x() * e.x() + e.y() * e.y()) * (m / 12.0f);
            } else {
                c->shape.shape->calculateLocalInertia(m, local);
            }
            const btMatrix3x3& r = c->relObject.getBasis();
            // Turns the shape's diagonal inertia into the object's axes as R · diag · Rᵀ, so that
            // parts with different rotations can be added up.
            const btMatrix3x3 rotated = r.scaled(local) * r.transpose();
            const btVector3 d = c->relObject * c->shape.centroid - com;
            const btScalar dd = d.length2();
            // Parallel axis theorem: moving the axis by d adds m(|d|² · I - d · dᵀ). For d = (2,
            // 0, 0) that is 0 about x and 4m about y and z.
            btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                              -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) tensor[i][j] += rotated[i][j] + m * shift[i][j];
        }
    } else {
        // Without volume there is nothing to integrate, so the body turns like a solid unit cube,
        // m/6 about each axis.
        tensor = btMatrix3x3(mass / 6, 0, 0, 0, mass / 6, 0, 0, 0, mass / 6);
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    // Bullet stores inertia as three numbers along the body's own axes. Diagonalizing finds the
    // axes where the tensor has that form, and they become the rotation of bodyLocal, so the
    // Bullet body can be turned relative to its object.
    tensor.diagonalize(axes, 1e-9f, 32);
    btVector3 moments(tensor[0][0], tensor[1][1], tensor[2][2]);
    // Bullet inverts the moments, so a nearly zero one would let the body spin without limit. Each
    // is raised to at least a ten-thousandth of the largest: (10, 10, 0) becomes (10, 10, 0.001).
    const btScalar floor = std::max<btScalar>(moments[moments.maxAxis()] * 1e-4f, 1e-9f);
    moments.setMax(btVector3(floor, floor, floor));
    const btTransform oldLocal = b->bodyLocal;
    b->bodyLocal = btTransform(axes, com);
    b->inertia = moments;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
    const btTransform invLocal = b->bodyLocal.inverse();
    for (size_t i = 0; i < b->solids.size(); ++i) {
        ColliderRec* c = b->solids[i];
        c->relBody = invLocal * c->relObject;
        // The child index must equal the position in solids, since that is how ColliderAt turns a
        // contact back into its collider. It also serves a lone shape used without the compound,
        // which then reports 0.
        c->shape.shape->setUserIndex(static_cast<int>(i));
        compound->addChildShape(c->relBody, c->shape.shape.get());
    }
    std::unique_ptr<btCollisionShape> baked;
    btCollisionShape* lone = nullptr;
    if (b->solids.size() == 1) {
        ColliderRec* c = b->solids[0];
        btCollisionShape* shape = c->shape.shape.get();
        // Using the shape itself works only if it needs no transform, as the body's shape is taken
        // to sit in the body frame. An empty compound is left out because it stands for missing
        // geometry.
        if (SamePose(c->relBody, btTransform::getIdentity()) && !shape->isCompound()) {
            lone = shape;
        } else if (shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
            auto* hull = static_cast<btConvexHullShape*>(shape);
            // The hull's points are moved into the body frame in a copy, so the collider's own
            // shape stays as built. The copy needs index 0 set by hand, because it is not the
            // shape numbered in the loop above.
            auto moved = std::make_unique<btConvexHullShape>();
            for (int i = 0; i < hull->getNumPoints(); ++i)
                moved->addPoint(c->relBody * hull->getUnscaledPoints()[i], false);
            moved->setMargin(hull->getMargin());
            moved->recalcLocalAabb();
            moved->setUserIndex(0);
            lone = moved.get();
            baked = std::move(moved);
        }
    }
    b->direct = lone != nullptr;
    // The body must point to the new shape before the next two assignments free the old compound
    // and the old baked hull.
    b->body->setCollisionShape(lone ? lone : compound.get());
    b->compound = std::move(compound);
    b->baked = std::move(baked);

    // Same object pose; the body frame moves with the new centre of mass, and so does its velocity.
    const btVector3 oldCom = objPose * oldLocal.getOrigin();
    const btTransform bodyPose = objPose * b->bodyLocal;
    // A point at offset r from the old centre moves at v + ω × r. With a spin of (0, 0, 2) and a
    // shift of (1, 0, 0) the new centre gains (0, 2, 0), so the motion of the object as a whole
    // does not change.
    const btVector3 v =
        b->body->getLinearVelocity() + b->body->getAngularVelocity().cross(bodyPose.getOrigin() - oldCom);
    b->body->setWorldTransform(bodyPose);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform. Setting both makes the new pose a jump without speed; ApplyMotion sets only the
    // world transform, so that its moves do carry speed.
    b->body->setInterpolationWorldTransform(bodyPose);
    b->body->setLinearVelocity(v);
    // The settings come first because they fix the kinematic flag that AddBodyToWorld reads. The
    // triggers follow once the body has its pose, and the version noted at the end keeps Sync from
    // treating this pose as a new move by code.
    ApplyBodySettings(b);
    AddBodyToWorld(b);
    PlaceTriggers(b);
    b->dirty = false;
    b->version = rb->transform()->version();
}

void Impl::Teleport(BodyRec* b) {
    const btTransform pose = ObjectPoseOf(b->rb->transform()) * b->bodyLocal;
    if (b->kinematic) {
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
    } else {
        // This call also refreshes the world inertia tensor for the new rotation. The velocity is
        // left as it is, so a teleported body keeps moving.
        b->body->setCenterOfMassTransform(pose);
        b->body->activate(true);
    }
    if (b->inWorld) world->updateSingleAabb(b->body.get());
    PlaceTriggers(b);
    b->version = b->rb->transform()->version();
}

void Impl::PlaceTriggers(BodyRec* b) {
    if (b->triggers.empty()) return;
    // Uses the pose of the Bullet body, not of the transform, so triggers stay with their body
    // even before Step has written the pose back.
    const btTransform objPose = b->ObjectPose();
    for (ColliderRec* t : b->triggers) {
        if (!t->object) continue;
        t->object->setWorldTransform(objPose * t->relObject);
        world->updateSingleAabb(t->object.get());
    }
}

void Impl::RebuildStatic(ColliderRec* c) {
    Transform* t = c->collider->transform();
    // Read before Detach, which clears it. The order matters: the Bullet object must be gone
    // before MakeShape replaces the shape it points to. This path also serves triggers that belong
    // to a body.
    BodyRec* owner = c->body;
    Detach(c);
    c->builtScale = t->lossyScale();
    c->shape = MakeShape(c->collider, c->builtScale);
    c->shapeDirty = false;
    Attach(c, owner);
}

// ---------------------------------------------------------------- sync

void Impl::Sync() {
    const unsigned long long poses = Transform::watchedPoseChanges();
    // A steady world leaves here after a few comparisons, so a query may call Sync freely. Code
    // that changes a record must set recordsChanged, or the change goes unseen until some watched
    // pose moves.
    if (!recordsChanged && terrainColliders == 0 && poses == syncedPoses) return;
    // Taken before the walk: a change made while it runs (by it or a callback) makes the next sync a full one.
    syncedPoses = poses;
    recordsChanged = false;
    std::vector<BodyRec*> movedTriggers;
    for (size_t i = 0; i < colliderOrder.size(); ++i) {
        ColliderRec* c = colliderOrder[i];
        Collider* col = c->collider;
        Transform* t = col->transform();
        t->WatchPose();
        if (col->kind() == Collider::Kind::Terrain) {
            auto data = static_cast<TerrainCollider*>(col)->ResolvedData();
            if (data.get() != c->terrainData || (data && data->version() != c->terrainVersion)) {
                c->terrainData = data.get();
                c->terrainVersion = data ? data->version() : 0;
                c->shapeDirty = true;
            }
        }
        const unsigned long long v = t->version();
        if (v != c->version) {
            c->version = v;
            const Vector3 scale = t->lossyScale();
            if (scale != c->builtScale) c->shapeDirty = true;
            BodyRec* owner = FindOwner(col);
            // The collider's nearest registered body is no longer the recorded one, for instance
            // after reparenting. The new shape is made between Detach and Attach, when no Bullet
            // object refers to the old one.
            if (owner != c->body) {
                Detach(c);
                if (c->shapeDirty) {
                    c->builtScale = scale;
                    c->shape = MakeShape(col, scale);
                    c->shapeDirty = false;
                }
                Attach(c, owner);
                continue;
            }
            if (c->body && !c->shapeDirty) {
                // Compares the pose relative to the body, so a collider carried along by its
                // moving body shows no change. If it moved within the body, a trigger just needs
                // placing again, but a solid shifts the mass and calls for a rebuild.
                const btTransform rel = ObjectPoseOf(c->body->rb->transform()).inverse() * ColliderPose(*c);
                if (!SamePose(rel, c->relObject)) {
                    c->relObject = rel;
                    if (c->object)
                        movedTriggers.push_back(c->body);
                    else
                        c->body->dirty = true;
                }
            } else if (c->object && !c->shapeDirty) {
                // The bounds are refreshed by hand because static objects sleep, and bodies near
                // the new place are woken so that they notice it.
                c->object->setWorldTransform(ColliderPose(*c));
                world->updateSingleAabb(c->object.get());
                WakeOverlapping(c->object.get());
            }
        }
        // Picks up colliders that RemoveBody detached without a new owner and that are still
        // registered; they have neither a body nor an object.
        if (!c->body && !c->object) Attach(c, FindOwner(col));
        if (c->shapeDirty) {
            if (c->body && !c->object) {
                // A child of a compound: rebuilt with its body, which must let go of the old shape first.
                BodyRec* b = c->body;
                if (b->inWorld) RemoveBodyFromWorld(b);
                auto empty = std::make_unique<btCompoundShape>();
                b->body->setCollisionShape(empty.get());
                b->compound = std::move(empty);
                b->direct = false;
                b->dirty = true;
            } else {
                RebuildStatic(c);
            }
        }
    }
    // Bodies follow the colliders because the walk above sets their dirty flags, so several
    // changed colliders cost one rebuild. A rebuild reads the current transform, which makes a
    // separate teleport unnecessary.
    for (BodyRec* b : bodyOrder) {
        b->rb->transform()->WatchPose();
        if (b->dirty)
            RebuildBody(b);
        else if (b->rb->transform()->version() != b->version)
            Teleport(b);
    }
    // Placed after the bodies have their final poses. A body listed twice is just placed twice.
    for (BodyRec* b : movedTriggers) PlaceTriggers(b);
    queryObjects.clear();
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        const ColliderRec* only = nullptr;
        if (o->getUserIndex() == kKindCollider) {
            only = static_cast<const ColliderRec*>(o->getUserPointer());
        } else if (o->getUserIndex() == kKindBody) {
            const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            // Only a lone solid lets the layer be read without looking inside the body. Bodies
            // with several solids or none are listed with null.
            if (b->solids.size() == 1) only = b->solids.front();
        }
        queryObjects.push_back({o, only ? only->collider->gameObject() : nullptr});
    }
}

// ---------------------------------------------------------------- step

void Impl::ApplyMotion(BodyRec* b, float step) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    // A kinematic body moves by its requested targets and ignores forces. Only the requested half
    // of the pose is replaced, so a position move keeps the rotation. The step length divides the
    // distance to give preVelocity, which is why it must be above zero.
    if (b->kinematic) {
        b->preVelocity = btVector3(0, 0, 0);
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            btTransform obj = b->ObjectPose();
            const btVector3 from = body->getWorldTransform().getOrigin();
            if (rb->hasMovePosition_) obj.setOrigin(ToBt(rb->movePosition_));
            if (rb->hasMoveRotation_) obj.setRotation(ToBt(rb->moveRotation_.normalized()));
            body->setWorldTransform(obj * b->bodyLocal);
            b->preVelocity = (body->getWorldTransform().getOrigin() - from) / step;
            PlaceTriggers(b);
        }
        // Forces gathered on a kinematic body are thrown away, so they do not burst out when it
        // turns dynamic.
        rb->force_ = rb->accel_ = rb->impulse_ = rb->deltaV_ = Vector3();
        rb->torque_ = rb->angAccel_ = rb->angImpulse_ = rb->deltaW_ = Vector3();
        return;
    }
    const Vector3 zero;
    const bool pushed = rb->force_ != zero || rb->accel_ != zero || rb->impulse_ != zero || rb->deltaV_ != zero ||
                        rb->torque_ != zero || rb->angAccel_ != zero || rb->angImpulse_ != zero || rb->deltaW_ != zero;
    // A sleeping body skips the whole update below, so a push has to wake it first; gravity alone
    // does not.
    if (pushed) body->activate(true);
    if (body->isActive()) {
        const btScalar invMass = 1.0f / std::max(rb->mass_, 1e-7f);
        btVector3 v = body->getLinearVelocity();
        // With mass 2 and a step of 0.02, a force of 10 adds 10 / 2 · 0.02 = 0.1 m/s, while an
        // impulse of 10 adds 5 m/s at once. Accelerations skip the mass, and velocity changes skip
        // both mass and step.
        v += (ToBt(rb->force_) * invMass + ToBt(rb->accel_)) * step + ToBt(rb->impulse_) * invMass + ToBt(rb->deltaV_);
        if (rb->useGravity_) v += ToBt(gravity) * step;
        btVector3 w = body->getAngularVelocity();
        w += body->getInvInertiaTensorWorld() * (ToBt(rb->torque_) * step + ToBt(rb->angImpulse_)) +
             ToBt(rb->angAccel_) * step + ToBt(rb->deltaW_);
        // Dividing by 1 + drag · step keeps the factor between 0 and 1, so strong drag slows a
        // body without reversing it: with a step of 0.02, a drag of 1 gives about 0.98 and a drag
        // of 100 gives 1/3.
        v *= 1.0f / (1.0f + std::max(rb->drag_, 0.0f) * step);
        w *= 1.0f / (1.0f + std::max(rb->angularDrag_, 0.0f) * step);
        body->setLinearVelocity(v * body->getLinearFactor());
        body->setAngularVelocity(w * body->getAngularFactor());
        // Taken after forces, gravity and drag but before the solver, so collision events report
        // how fast the sides met rather than how they bounced off.
        b->preVelocity = body->getLinearVelocity();
    } else {
        b->preVelocity = btVector3(0, 0, 0);
    }
    rb->force_ = rb->accel_ = rb->impulse_ = rb->deltaV_ = Vector3();
    rb->torque_ = rb->angAccel_ = rb->angImpulse_ = rb->deltaW_ = Vector3();
}

void Impl::Step(float step) {
    Sync();
    wasActive.assign(bodyOrder.size(), 0);
    for (size_t i = 0; i < bodyOrder.size(); ++i) {
        BodyRec* b = bodyOrder[i];
        if (!b->inWorld) continue;
        ApplyMotion(b, step);
        // Noted before the step because a body can move and fall asleep within it, and its last
        // pose must still be written back.
        wasActive[i] = b->kinematic ? (b->rb->hasMovePosition_ || b->rb->hasMoveRotation_) : b->body->isActive();
    }
    // Cleared here as well as in CollectContacts, so that a step in which Bullet runs no tick
    // leaves no old pairs for BuildEvents.
    pairCount = 0;
    // Zero substeps makes Bullet advance once by exactly the given time, so TickCallback runs once
    // and the velocities set above match the step length.
    world->stepSimulation(step, 0);

    // Poses back to the transforms, parents before children: a body nested under another keeps its own
    // simulated pose (it is written after its parent moved it, or rewritten if it did not move itself).
    poseOrder.clear();
    for (size_t i = 0; i < bodyOrder.size(); ++i) {
        int depth = 0;
        for (const Transform* t = bodyOrder[i]->rb->transform()->parent(); t; t = t->parent()) ++depth;
        poseOrder.emplace_back(depth, i);
    }
    // By depth, then registration order: a total order, so a plain sort (no temporary buffer) is stable here.
    std::sort(poseOrder.begin(), poseOrder.end());
    for (auto [depth, i] : poseOrder) {
        BodyRec* b = bodyOrder[i];
        if (!b->inWorld) continue;
        // A dynamic body counts as moved if it was awake before or after the step, since a hit can
        // wake it midway. A sleeping nested body is still rewritten when its transform's version
        // shows that a parent dragged it along.
        const bool moved = b->kinematic ? wasActive[i] : (wasActive[i] || b->body->isActive());
        b->rb->hasMovePosition_ = b->rb->hasMoveRotation_ = false;
        Transform* t = b->rb->transform();
        // A kinematic one follows its transform, so it is carried along (synced before the next step).
        if (!moved && (depth == 0 || b->kinematic || t->version() == b->version)) continue;
        const btTransform obj = b->ObjectPose();
        t->SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
        const unsigned long long v = t->version();
        // If the body's version goes from 10 to 12, its colliders' records rise by 2 as well. The
        // next Sync then finds them equal and does not mistake the simulated move for one made by
        // code.
        const unsigned long long delta = v - b->version;
        b->version = v;
        // Descendants' versions include this one: keep their records level with it.
        for (ColliderRec* c : b->solids) c->version += delta;
        for (ColliderRec* c : b->triggers) c->version += delta;
        world->updateSingleAabb(b->body.get());
        PlaceTriggers(b);
    }
    // Events wait until all poses are written, so a callback sees the transforms of the finished
    // step.
    BuildEvents();
    Deliver();
}

void Impl::CollectContacts() {
    rawPoints.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* c0 = ColliderAt(o0, pt.m_index0);
            ColliderRec* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Side A is the collider with the lower id. When Bullet has them the other way round,
            // the two points trade places and the normal is negated, so that it still points
            // toward A.
            const bool swap = c0->id > c1->id;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            // The manifold normal points from its second object toward its first.
            RawPoint r{PairKey(a->id, b->id),
                       a,
                       b,
                       swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA(),
                       swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB(),
                       swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB,
                       pt.getDistance(),
                       pt.getAppliedImpulse(),
                       static_cast<uint32_t>(rawPoints.size())};
            rawPoints.push_back(r);
        }
    }
    // Group by collider pair, each pair's points in Bullet's order (a plain sort needs no temporary buffer).
    std::sort(rawPoints.begin(), rawPoints.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });
    pairCount = 0;
    for (size_t i = 0; i < rawPoints.size(); ++i) {
        const RawPoint& r = rawPoints[i];
        // The sort put points of one pair side by side, so a change of key starts a new pair. Its
        // entry may be reused from an earlier step, so each field is reset; clearing points keeps
        // their storage.
        if (i == 0 || r.key != rawPoints[i - 1].key) {
            if (pairCount == pairsNow.size()) pairsNow.emplace_back();
            PairNow& p = pairsNow[pairCount++];
            p.key = r.key;
            p.a = r.a;
            p.b = r.b;
            p.trigger = r.a->isTrigger() || r.b->isTrigger();
            p.touching = false;
            p.impulseOnA.setZero();
            p.points.clear();
        }
        PairNow& p = pairsNow[pairCount - 1];
        p.impulseOnA += r.normalTowardA * r.impulse;
        // A trigger needs real overlap, while a solid pair counts from 0.001 apart or once an
        // impulse was applied: a gap of 0.0005 begins a collision but not a trigger contact. One
        // qualifying point is enough for the pair.
        if (p.trigger)
            p.touching = p.touching || r.distance <= 0;
        else
            p.touching = p.touching || r.distance <= kCollisionEnterDistance || r.impulse > 0;
        p.points.push_back({r.onA, r.onB, r.normalTowardA, r.distance});
    }
}

void Impl::BuildEvents() {
    events.clear();
    nextActive.clear();
    auto awake = [](const ColliderRec* c) {
        // A static collider has no body and counts as asleep, so a pair sends stay events only
        // while at least one side has an active or kinematic body.
        return c->body && c->body->inWorld && (c->body->kinematic || c->body->body->isActive());
    };
    auto exit = [&](const ActivePair& p) {
        events.push_back({p.trigger ? EventType::TriggerExit : EventType::CollisionExit, p.a, p.b, SIZE_MAX});
    };
    // Both lists are sorted by key: walk them together.
    size_t j = 0;
    // Keys only in active have ended, keys in both go on, and keys only in this step are new. With
    // active {5, 8} and now {5, 9}, 5 stays, 8 exits, and 9 enters if it touches.
    for (size_t i = 0; i < pairCount; ++i) {
        const PairNow& p = pairsNow[i];
        while (j < active.size() && active[j].key < p.key) exit(active[j++]);
        const bool was = j < active.size() && active[j].key == p.key;
        if (was) ++j;
        // A pair that is near without touching is not recorded, so it is judged afresh in the next
        // step. A pair already active skips this test.
        if (!was && !p.touching) continue;
        // Recorded even when both sides sleep and no stay event is sent; otherwise the pair would
        // exit now and enter again on waking.
        nextActive.push_back({p.key, p.a->id, p.b->id, p.trigger});
        if (!was)
            events.push_back({p.trigger ? EventType::TriggerEnter : EventType::CollisionEnter, p.a->id, p.b->id, i});
        else if (awake(p.a) || awake(p.b))
            events.push_back({p.trigger ? EventType::TriggerStay : EventType::CollisionStay, p.a->id, p.b->id, i});
    }
    while (j < active.size()) exit(active[j++]);
    // Triggers first, then collisions, each in its own order (the collisions wait in a kept buffer).
    collisionEvents.clear();
    size_t triggers = 0;
    // Triggers are packed to the front in place. The write position cannot pass the read position,
    // so an entry is read before it is overwritten.
    for (const PendingEvent& e : events) {
        if (e.type == EventType::TriggerEnter || e.type == EventType::TriggerStay || e.type == EventType::TriggerExit)
            events[triggers++] = e;
        else
            collisionEvents.push_back(e);
    }
    events.resize(triggers);
    events.insert(events.end(), collisionEvents.begin(), collisionEvents.end());
    active.swap(nextActive);
}

void Impl::Deliver() {
    // Delivered from a copy of the list, so nothing a callback does can disturb it.
    std::vector<PendingEvent> list;
    list.swap(events);
    for (const PendingEvent& e : list) {
        // Events carry ids, not pointers, because a callback can remove a collider that later
        // events name; such events are skipped. Both sides are looked up again after the first
        // delivery for the same reason.
        auto find = [&](uint32_t id) -> ColliderRec* {
            auto it = collidersById.find(id);
            return it == collidersById.end() ? nullptr : it->second;
        };
        ColliderRec* a = find(e.a);
        ColliderRec* b = find(e.b);
        if (!a || !b) continue;
        DeliverSide(e, a, b, true);
        a = find(e.a);
        b = find(e.b);
        if (!a || !b) continue;
        DeliverSide(e, b, a, false);
    }
    list.clear();
    // The emptied list goes back only if no new events were stored during the callbacks, since the
    // swap would lose them.
    if (events.empty()) events.swap(list);  // keep the storage for the next step
}

void Impl::DeliverSide(const PendingEvent& e, ColliderRec* self, ColliderRec* other, bool selfIsA) {
    // Copied now because a callback may destroy the records behind self and other, and stillThere
    // needs the ids afterwards.
    const uint32_t selfId = self->id, otherId = other->id;
    GameObject* first = self->collider->gameObject();
    GameObject* second = self->body ? self->body->rb->gameObject() : nullptr;
    // The collider's object and its body's object both hear the event, and when they are the same
    // object it is called once.
    if (second == first) second = nullptr;
    Ref<Collider> otherCollider(other->collider);

    const bool isTrigger =
        e.type == EventType::TriggerEnter || e.type == EventType::TriggerStay || e.type == EventType::TriggerExit;
    Collision collision;
    bool borrowed = false;
    if (!isTrigger) {
        collision.collider = other->collider;
        collision.rigidbody = other->body ? other->body->rb : nullptr;
        collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject() : other->collider->gameObject();
        collision.transform = collision.gameObject->transform();
        const btVector3 vSelf = self->body ? self->body->preVelocity : btVector3(0, 0, 0);
        const btVector3 vOther = other->body ? other->body->preVelocity : btVector3(0, 0, 0);
        collision.relativeVelocity = FromBt(vOther - vSelf);
        // Exit events carry SIZE_MAX, so this fails for them and leaves the impulse at zero and
        // the contacts empty.
        if (e.now < pairCount) {
            const PairNow& p = pairsNow[e.now];
            // Side B receives the opposite impulse, and its normals are flipped the same way.
            collision.impulse = FromBt(selfIsA ? p.impulseOnA : -p.impulseOnA);
            // The contact list borrows the kept scratch storage and hands it back after the callbacks.
            collision.contacts.swap(contactScratch);
            collision.contacts.clear();
            borrowed = true;
            for (const auto& pt : p.points) {
                ContactPoint cp;
                // The two surfaces have separate points when apart or overlapping, so the reported
                // one is halfway between them.
                cp.point = FromBt((pt.onA + pt.onB) * 0.5f);
                cp.normal = FromBt(selfIsA ? pt.normalTowardA : -pt.normalTowardA);
                cp.separation = pt.distance;
                cp.thisCollider = self->collider;
                cp.otherCollider = other->collider;
                collision.contacts.push_back(cp);
            }
        }
    }

    // Callbacks may destroy, disable or add anything: both colliders and the receiver are checked before every
    // call. A receiver whose colliders are still registered is alive (it holds one of them or is its body).
    unsigned long long seen = removals;
    bool alive = true;
    auto stillThere = [&] {
        // The id lookups run only after some collider has been removed since the last check. Once
        // alive turns false it stays false, which ends the remaining calls.
        if (alive && seen != removals) {
            seen = removals;
            alive = collidersById.count(selfId) && collidersById.count(otherId) && otherCollider;
        }
        return alive;
    };
    for (GameObject* go : {first, second}) {
        if (!go) continue;
        Ref<GameObject> goRef(go);
        // An index is used because callbacks can add or remove components and move the list. The
        // size is read again each time, so a component added at the end during delivery is called
        // too.
        for (size_t i = 0;; ++i) {
            if (!stillThere() || !goRef || go->isDestroying() || i >= go->components().size()) break;
            Component* c = go->components()[i].get();
            switch (e.type) {
                case EventType::TriggerEnter: c->OnTriggerEnter(otherCollider.get()); break;
                case EventType::TriggerStay: c->OnTriggerStay(otherCollider.get()); break;
                case EventType::TriggerExit: c->OnTriggerExit(otherCollider.get()); break;
                case EventType::CollisionEnter: c->OnCollisionEnter(collision); break;
                case EventType::CollisionStay: c->OnCollisionStay(collision); break;
                case EventType::CollisionExit: c->OnCollisionExit(collision); break;
            }
        }
    }
    // Swaps back only what was taken, so the grown storage serves the next delivery; without a
    // loan the swap would replace it with an empty list.
    if (borrowed) contactScratch.swap(collision.contacts);
}

}  // namespace physics_detail

// ---------------------------------------------------------------- service

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
    // The cached service must not outlive the object, or Get and Find would read world_ through a
    // dangling pointer.
    if (last_ == this) last_ = nullptr;
}

// Every query asks for the service, so the last one found is kept with its world: the service lookup hashes
// the type's name, which cost a line test as much as the test itself.
PhysicsWorld& PhysicsWorld::Get() {
    World& w = World::Get();
    // The cache holds for one world at a time. When another world is current, the lookup runs and
    // replaces it.
    if (last_ && last_->world_ == &w) return *last_;
    PhysicsWorld& found = w.Service<PhysicsWorld>();
    found.world_ = &w;
    last_ = &found;
    return found;
}

// Unlike Get, this returns null when there is no world, and it leaves the cache as it was.
PhysicsWorld* PhysicsWorld::Find() {
    if (!World::Exists()) return nullptr;
    World& w = World::Get();
    if (last_ && last_->world_ == &w) return last_;
    return w.FindService<PhysicsWorld>();
}

void PhysicsWorld::OnFixedStep(float dt) {
    // A step of zero or less is ignored, as ApplyMotion divides by the step length.
    if (dt > 0) impl_->Step(dt);
}

void PhysicsWorld::OnObjectDestroyed(GameObject* go) {
    // Components have had OnDisable by now; this catches anything still registered for the object.
    std::vector<Collider*> cs;
    for (auto& [c, rec] : impl_->colliders)
        if (c->gameObject() == go) cs.push_back(c);
    // The matches were gathered first because removal erases from the map being walked. Colliders
    // go before bodies, so RemoveBody does not attach this object's colliders to another body just
    // before they vanish.
    for (Collider* c : cs) impl_->RemoveCollider(c);
    std::vector<Rigidbody*> rbs;
    for (auto& [rb, rec] : impl_->bodies)
        if (rb->gameObject() == go) rbs.push_back(rb);
    for (Rigidbody* rb : rbs) impl_->RemoveBody(rb);
    std::erase_if(impl_->terrains, [&](Terrain* t) { return t->gameObject() == go; });
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
// Read by ApplyMotion on each step, so it reaches awake bodies at the next one; it does not wake
// sleeping ones.
void PhysicsWorld::SetGravity(const Vector3& g) { impl_->gravity = g; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool value) { impl_->queriesHitTriggers = value; }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::AddBody(Rigidbody* rb) { impl_->AddBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody* rb) { impl_->RemoveBody(rb); }
void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
    if (!rb->rec_) return;
    impl_->recordsChanged = true;
    physics_detail::BodyRec* b = rb->rec_;
    // Switching between kinematic and dynamic changes the broadphase group, which is fixed when a
    // body enters the world. It therefore waits for the rebuild in the next Sync, while other
    // settings take effect in place.
    if (b->kinematic != rb->isKinematic_)
        b->dirty = true;
    else
        impl_->ApplyBodySettings(b);
}
void PhysicsWorld::AddCollider(Collider* c) { impl_->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider* c) { impl_->RemoveCollider(c); }
void PhysicsWorld::ColliderChanged(Collider* c) {
    physics_detail::ColliderRec* r = c->rec_;
    if (!r) return;
    impl_->recordsChanged = true;
    // Compares the flag the record was built with against the current one. A switch changes the
    // kind of record, from a body's solid to a ghost or back, so it is attached again at once.
    if (r->trigger != c->isTrigger()) {
        // A collider that turns into a trigger (or back) starts its contacts afresh.
        impl_->Detach(r);
        impl_->DropPairsOf(r->id);
        impl_->Attach(r, impl_->FindOwner(c));
        return;
    }
    // Other changes just mark the shape, so several edits before the next Sync cost one rebuild.
    // For a loose collider or trigger, that rebuild also copies friction and bounciness to the new
    // object.
    r->shapeDirty = true;
}
void PhysicsWorld::AddTerrain(Terrain* t) {
    // Adding the same terrain twice leaves one entry, so a single removal is enough.
    if (std::find(impl_->terrains.begin(), impl_->terrains.end(), t) == impl_->terrains.end())
        impl_->terrains.push_back(t);
}
void PhysicsWorld::RemoveTerrain(Terrain* t) { std::erase(impl_->terrains, t); }
const std::vector<Terrain*>& PhysicsWorld::terrains() const { return impl_->terrains; }

}  // namespace vk

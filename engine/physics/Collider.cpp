// Collider lifecycle and settings, attachment to a rigid body, and world bounds of the shapes.
#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"

namespace vk {

using physics_detail::FromBt;

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (!rec_) return;
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetFriction(float f) { friction_ = f < 0 ? 0 : f; }
void Collider::SetBounciness(float b) { bounciness_ = b < 0 ? 0 : (b > 1 ? 1 : b); }

Rigidbody* Collider::attachedRigidbody() const {
    // Read from the hierarchy as it is now, so a new parent counts before the next sync. A collider not in the
    // world yet names the body it will join.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->rec_ || (!rec_ && rb->isActiveAndEnabled())) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!rec_) return Bounds(transform()->position(), Vector3::zero());
    PhysicsWorld* pw = PhysicsWorld::Find();
    if (!pw) return Bounds(transform()->position(), Vector3::zero());
    auto& impl = pw->impl();
    const Vector3 scale = transform()->lossyScale();
    physics_detail::ColliderRec fresh;
    const physics_detail::ColliderRec* rec = rec_;
    if (rec_->shapeDirty || scale != rec_->builtScale) {
        // The built shape is stale until the next sync: measure a fresh one.
        fresh.collider = rec_->collider;
        fresh.shape = impl.MakeShape(this, scale);
        rec = &fresh;
    }
    const btTransform pose = impl.ColliderPose(*rec);
    btVector3 lo, hi;
    const auto* mesh = kind() == Kind::Mesh ? static_cast<const MeshCollider*>(this) : nullptr;
    if (mesh && !mesh->vertices().empty()) {
        // Meshes report a box around their rotated local box; the vertices give the tight one.
        lo = hi = pose * physics_detail::ToBt(Vector3::Scale(mesh->vertices()[0], scale));
        for (const Vector3& v : mesh->vertices()) {
            const btVector3 w = pose * physics_detail::ToBt(Vector3::Scale(v, scale));
            lo.setMin(w);
            hi.setMax(w);
        }
    } else {
        rec->shape.shape->getAabb(pose, lo, hi);
    }
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

std::shared_ptr<TerrainData> TerrainCollider::ResolvedData() const {
    if (terrainData_) return terrainData_;
    if (Terrain* t = GetComponent<Terrain>()) return t->terrainData();
    return nullptr;
}

}  // namespace vk

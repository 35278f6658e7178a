// Transform operations: world pose from the parent chain, parenting, and the rotate / look helpers.
#include "engine/core/Transform.h"
#include <algorithm>
#include "engine/core/GameObject.h"

namespace vk {

// Works out world poses on demand by walking the parent chain. Only local values are stored, so a
// world-space setter first converts its argument into the parent's space. Pose changes go through
// Touch, which raises the node's version and, for a watched node, a shared counter. Changes to the
// tree keep a child's parent pointer and the parent's child list in step and then call
// detail::ChangeHierarchy.
Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

unsigned long long Transform::version() const {
    unsigned long long v = 0;
    // Summing along the chain makes an ancestor's move visible here: versions 2, 5 and 1 give 8,
    // and one more move of the root gives 9.
    for (const Transform* t = this; t; t = t->parent_) v += t->version_;
    return v;
}

void Transform::WatchPose() {
    // Ancestors are marked as well, because moving one moves this node without touching it.
    for (Transform* t = this; t; t = t->parent_) t->watched_ = true;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Multiplies axis by axis and ignores the rotations in between, so it is only approximate
    // under a rotated parent with uneven scale.
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

static Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    // An axis scaled to zero has no inverse; it gives 0 here instead of an infinity or NaN.
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotate, then move. With scale 2, no rotation and local position (1, 0, 0), the
    // point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vector3 r = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(r) : r;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The recursion undoes the root's pose first and this node's last, the reverse of
    // TransformPoint. In the same example x = 7 gives (7 - 1) / 2 = 3.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (local - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * local, localScale_);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the node's own axes; on the left, about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset from the point and the node's rotation get the same turn, so the node keeps the
    // same side towards the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A zero direction defines no rotation, so a node already at the point keeps the one it has.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::RemoveChild(Transform* c) {
    // Edits the list only; the child's parent_ is left for the caller to set.
    std::erase(children_, c);
    detail::ChangeHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    // Taken before parent_ changes, since these getters read the current chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    Scene* oldScene = gameObject()->scene();
    if (parent_) parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    detail::ChangeHierarchy();
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr;
        localScale_ = parent_ ? SafeDivide(ws, parent_->lossyScale()) : ws;
    }
    Touch();
    if (!parent_) gameObject()->scene_ = oldScene;  // a new root keeps the scene it was in
    bool isActive = gameObject()->activeInHierarchy();
    // Done last, so anything these calls run sees the final parent and pose.
    if (wasActive != isActive) {
        if (isActive)
            World::Get().RefreshActivation(gameObject());
        else
            World::Get().Deactivate(gameObject());
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Orderings redone every step mostly leave a child where it is, and then nothing has changed.
    if (std::clamp(index, 0, static_cast<int>(s.size()) - 1) == GetSiblingIndex()) return;
    std::erase(s, this);
    // The list is one shorter after the erase, so the limit differs from the check above: with
    // four children, index 9 becomes 3, the end of the remaining three.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    detail::ChangeHierarchy();
}

// Relies on the clamp in SetSiblingIndex to bring the large index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head || c->gameObject()->isDestroying()) continue;
        if (slash == std::string::npos) return c;
        // When the rest of the path fails under this child, the search goes on to the next sibling
        // of the same name.
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr);
}

}  // namespace vk

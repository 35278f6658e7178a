// A node's pose: local position, rotation and scale under a parent, and the world-space operations on it.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Prefetch.h"
#include "engine/math/Quaternion.h"

namespace vk {

struct Matrix4x4;

enum class Space { World, Self };

// Aligned to a cache line: a pose read or write then touches the object's first two lines and no more.
class alignas(64) Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by name, or by a path of names joined by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& v) { localPosition_ = v; Touch(); }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; Touch(); }
    void SetLocalScale(const Vector3& v) { localScale_ = v; Touch(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    // Direction with scale applied.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

    // Bumped by every change of this node's or an ancestor's pose, so observers (physics) can see code moves.
    unsigned long long version() const;
    // Marks this node and every node above it as watched: from now on their pose changes count in
    // watchedPoseChanges (a node moved under a new parent is a change, after which the watcher marks again).
    void WatchPose();
    // Bumped by every pose change of a watched node, so a watcher (physics) can tell in one read that nothing
    // it depends on has moved.
    static unsigned long long watchedPoseChanges() { return watchedPoseChanges_; }

    void DetachChildren();

    // Fetches the lines a pose read or write of this node touches, for a loop over many nodes.
    void PrefetchPose() const { PrefetchSpan(&watched_, &version_ + 1); }

private:
    friend class GameObject;
    friend class World;
    void Touch() {
        ++version_;
        if (watched_) ++watchedPoseChanges_;
    }
    void RemoveChild(Transform* c);
    // First, so that it shares the line of the component's own fields with the parent.
    bool watched_ = false;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    unsigned long long version_ = 0;
    static inline unsigned long long watchedPoseChanges_ = 0;
};

}  // namespace vk

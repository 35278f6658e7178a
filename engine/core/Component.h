// Base class of every behaviour attached to a game object, with the lifecycle callbacks of the frame loop.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Ref.h"

namespace vk {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

namespace detail {
inline unsigned long long hierarchyVersion = 0;
inline void ChangeHierarchy() { ++hierarchyVersion; }
}  // namespace detail

// A count that moves whenever, anywhere in the world, an object is activated or deactivated, gains or loses a
// component or a child, a child moves among its siblings, or a component is enabled, disabled or destroyed.
// A cache of what a tree holds (the interface's layout) compares it to know that it still holds.
inline unsigned long long HierarchyVersion() { return detail::hierarchyVersion; }

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component: it runs at once up to its first wait, and stops when the
    // object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle, in the order of the frame loop. The empty base versions of the three per-frame phases
    // tell the loop that the class has none of its own, and the loop stops calling that phase on the
    // component; so an override never calls Component::FixedUpdate/Update/LateUpdate itself.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { lacksPhase_ |= kLacksFixedUpdate; }
    virtual void Update() { lacksPhase_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacksPhase_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks (delivered by engine/physics).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // A component that needs none of the per-frame phases can say so, and the loop never calls them, not
    // even the once it takes to learn that from the base versions.
    virtual bool wantsFrameCallbacks() const { return true; }

private:
    friend class GameObject;
    friend class World;
    static constexpr unsigned char kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
    GameObject* gameObject_ = nullptr;
    unsigned long long serial_ = 0;  // creation order, which the phase lists keep
    unsigned char lacksPhase_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace vk

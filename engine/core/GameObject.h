// Game objects: a named node with a tag, a layer, an active flag, a transform and its components.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace vk {

class Scene;

class GameObject : public Object {
public:
    // Creates an object in the active scene (or under `parent`, in its scene).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    void SetLayerRecursively(int l);

    Transform* transform() const { return transform_; }
    // Fetches the line of the object's activity and transform, for a loop over many objects.
    void PrefetchState() const { __builtin_prefetch(&activeSelf_); }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Pending destruction at the end of this frame.
    bool isDestroying() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finders over every live object of every loaded scene; inactive objects are skipped.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject* go);
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);

    // What a frame reads of an object comes first, together, ahead of its name and tag.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // of the root; children read their root's
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    std::vector<T*> out;
    gameObject_->GetComponentsInChildren<T>(out, inc);
    return out;
}

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* go);
void Destroy(Component* c);
// Destroys at once, with OnDisable and OnDestroy; for teardown paths, never from inside the object's own callbacks.
void DestroyImmediate(GameObject* go);
// Moves a root object into the persistent set that survives scene loads.
void DontDestroyOnLoad(GameObject* go);

// Every live component of type T on active objects (or on all objects), in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

// Layer names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; others may be named.
struct LayerMask {
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static unsigned GetMask(std::initializer_list<std::string> names);
    static constexpr unsigned All = 0xFFFFFFFFu;
};

}  // namespace vk

#include "engine/core/World.h"

namespace vk {
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Get().ForEachComponent([&](Component* c) {
        if (auto* t = ComponentCast<T>(c))
            if (includeInactive || c->isActiveAndEnabled()) out.push_back(t);
    });
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Get().ForEachComponent([&](Component* c) {
        if (found) return;
        if (auto* t = ComponentCast<T>(c))
            if (includeInactive || c->isActiveAndEnabled()) found = t;
    });
    return found;
}
}  // namespace vk

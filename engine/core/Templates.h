// Templates (factories registered by name) and asset references instantiated asynchronously through handles.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vk {

class GameObject;
class Transform;

struct Templates {
    using Factory = std::function<GameObject*(Transform* parent)>;
    static void Register(const std::string& name, Factory f);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Builds the object tree at once; components wake when the tree is complete. nullptr if unknown.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
};

// Registers a template from a static initialiser: `static vk::TemplateRegistration r("Name", fn);`
struct TemplateRegistration {
    TemplateRegistration(const std::string& name, Templates::Factory f) { Templates::Register(name, std::move(f)); }
};

// The result of an asynchronous instantiation: completes on a later frame with the object, or nothing.
class AsyncInstance {
public:
    bool isDone() const { return done_; }
    bool succeeded() const { return done_ && result_; }
    GameObject* result() const { return result_.get(); }
    Event<AsyncInstance*>& completed() { return completed_; }
    // Destroys the instance (if any) and drops the pending request.
    void Release();
    bool released() const { return released_; }

private:
    friend struct AssetReference;
    friend class AssetLoads;
    std::string name_;
    Ref<Transform> parent_;
    bool hadParent_ = false;
    bool done_ = false;
    bool released_ = false;
    Ref<GameObject> result_;
    Event<AsyncInstance*> completed_;
};
using AsyncInstancePtr = std::shared_ptr<AsyncInstance>;

// Names a template; the serialised form is the name.
struct AssetReference {
    std::string name;
    AssetReference() = default;
    AssetReference(std::string n) : name(std::move(n)) {}
    bool valid() const { return !name.empty(); }
    bool RuntimeKeyIsValid() const { return Templates::Has(name); }
    AsyncInstancePtr InstantiateAsync(Transform* parent = nullptr) const;
    bool operator==(const AssetReference& o) const { return name == o.name; }
};

// Queued asynchronous instantiations, completed by the world at the start of a later frame.
class AssetLoads {
public:
    static void Queue(AsyncInstancePtr p);
    static void ProcessPending();
    static size_t pendingCount();
    // Drops every queued request (a new world starts with none).
    static void Reset();
};

}  // namespace vk

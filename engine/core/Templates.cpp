// Template registry, synchronous instantiation in a build scope, and queued asynchronous instances.
#include "engine/core/Templates.h"
#include <map>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vk {

namespace {
// Maps names to factories and builds object trees from them, either at once or on a later frame.
// An asynchronous request is a shared handle in a pending list, stamped with the frame it was
// queued in; ProcessPending later builds it through the synchronous path and reports through the
// handle's event. Both containers are function-local statics, so registration from static
// initialisers works in whatever order source files are initialised.
std::map<std::string, Templates::Factory>& Registry() {
    static std::map<std::string, Templates::Factory> r;
    return r;
}
struct PendingLoad {
    AsyncInstancePtr instance;
    long long requestedAt;
};
std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> p;
    return p;
}
}  // namespace

void Templates::Register(const std::string& name, Factory f) { Registry()[name] = std::move(f); }
bool Templates::Has(const std::string& name) { return Registry().count(name) > 0; }
std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [n, f] : Registry()) out.push_back(n);
    return out;
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named '" + name + "'");
        return nullptr;
    }
    GameObject* go = nullptr;
    {
        BuildScope scope;
        go = it->second(parent);
        // Covers a factory that ignored its parent argument, and does so while the build scope is
        // still open.
        if (go && parent && go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
    }
    return go;
}

void AsyncInstance::Release() {
    released_ = true;
    if (result_) Destroy(result_.get());
    result_.reset();
}

AsyncInstancePtr AssetReference::InstantiateAsync(Transform* parent) const {
    auto p = std::make_shared<AsyncInstance>();
    p->name_ = name;
    p->parent_ = parent;
    // Tells a request made without a parent from one whose parent has since been destroyed, as
    // parent_ reads null in both cases.
    p->hadParent_ = parent != nullptr;
    AssetLoads::Queue(p);
    return p;
}

void AssetLoads::Queue(AsyncInstancePtr p) { Pending().push_back({std::move(p), World::Get().time().frameCount}); }

size_t AssetLoads::pendingCount() { return Pending().size(); }
void AssetLoads::Reset() { Pending().clear(); }

void AssetLoads::ProcessPending() {
    long long frame = World::Get().time().frameCount;
    std::vector<PendingLoad> ready, later;
    for (auto& p : Pending()) {
        (p.requestedAt < frame ? ready : later).push_back(p);
    }
    // Replaced before anything is built, so requests queued by factories or callbacks join the new
    // list and wait for a later frame.
    Pending() = std::move(later);
    for (auto& p : ready) {
        AsyncInstance& a = *p.instance;
        // A released request builds nothing and its completed event is not raised.
        if (a.released_) continue;
        if (a.hadParent_ && !a.parent_) {
            a.done_ = true;  // the parent went away before the load finished
        } else {
            a.result_ = Templates::Instantiate(a.name_, a.parent_.get());
            a.done_ = true;
        }
        a.completed_.Invoke(&a);
    }
}

}  // namespace vk

// Game objects and components: activation, finding, destruction requests and layer names.
#include "engine/core/GameObject.h"
#include <array>
#include "engine/core/SceneManager.h"

namespace vk {

// Changes activation, component and destruction flags and hands the consequences to the World
// singleton, which is told only after the new state is in place. An object counts as active only
// when it and its whole chain of parents have activeSelf_ set, so the lookups and component checks
// here walk up that chain instead of reading a cached answer. Scene membership is likewise read
// from the root object. Layer names sit apart from this, in one fixed table behind the LayerMask
// functions.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Get().NewObject(name, parent);
}

GameObject::~GameObject() = default;

// Walks to the root on each call, so a child moved under another parent reports the new root's
// scene without any update of its own.
Scene* GameObject::scene() const {
    const Transform* r = transform_->root();
    return r->gameObject()->scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // the new flag is stored and World is not told; it takes effect once the parent becomes
    // active.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    detail::ChangeHierarchy();
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        World::Get().RefreshActivation(this);
    else
        World::Get().Deactivate(this);
}

void GameObject::SetLayerRecursively(int l) {
    layer_ = l;
    for (Transform* c : transform_->children()) c->gameObject()->SetLayerRecursively(l);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before World hears of the component, because transform(), name() and tag()
    // go through it. The raw pointer is taken first since the move leaves c empty.
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    detail::ChangeHierarchy();
    World::Get().OnComponentAttached(raw);
}

// Returns the first match in World's object order, so with duplicate names or tags that order
// decides.
static GameObject* FindIf(const std::function<bool(GameObject*)>& pred) {
    for (GameObject* go : World::Get().AllObjects())
        if (!go->isDestroying() && go->activeInHierarchy() && pred(go)) return go;
    return nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
    // A path such as "A/B/C" splits into the root name "A" and the rest "B/C", which is looked up
    // below that root. Several roots may share the name, so each is tried until one holds an
    // active match.
    if (name.find('/') != std::string::npos) {
        size_t slash = name.find('/');
        std::string head = name.substr(0, slash);
        for (GameObject* go : World::Get().AllObjects())
            if (!go->transform()->parent() && go->name() == head && go->activeInHierarchy())
                if (Transform* t = go->transform()->Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    return FindIf([&](GameObject* go) { return go->name() == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return FindIf([&](GameObject* go) { return go->tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().AllObjects())
        if (!go->isDestroying() && go->activeInHierarchy() && go->tag() == tag) out.push_back(go);
    return out;
}

// --- Component ---

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    detail::ChangeHierarchy();
    World::Get().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    // gameObject_ is null until Attach has run, so a component that is not yet attached reports
    // false.
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }
void Component::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

// --- destruction ---

void Destroy(GameObject* go) {
    if (go) World::Get().MarkDestroy(go);
}
void Destroy(Component* c) {
    if (!c) return;
    // An object cannot exist without its transform, so asking to destroy the transform destroys
    // the whole object.
    if (auto* t = dynamic_cast<Transform*>(c)) {
        Destroy(t->gameObject());
        return;
    }
    World::Get().MarkDestroy(c);
}
void DestroyImmediate(GameObject* go) {
    if (go) World::Get().DestroyNow(go);
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only the root's scene_ is read, so the mark goes there; passing a child keeps its entire
    // tree.
    GameObject* root = go->transform()->root()->gameObject();
    root->scene_ = World::Get().scenes().persistentScene();
}

// --- layers ---

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = LayerNames();
    // Unnamed slots are skipped, and if two layers share a name the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : ""; }
void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[layer] = name;
}
unsigned LayerMask::GetMask(std::initializer_list<std::string> names) {
    unsigned m = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Default" and "UI" give 1 | 32 = 33. The shift is unsigned so
        // that layer 31 fits.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace vk

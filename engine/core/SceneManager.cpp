// Scene registry and loading: replace-mode loads, empty scenes, unloads, and the memory calls.
#include "engine/core/SceneManager.h"
#include <algorithm>
#include <map>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vk {

namespace {
// Keeps the builders of known scenes and the list of loaded ones, and swaps scenes at a frame
// boundary. Accepted load and unload requests only join a queue; ProcessPending later runs DoLoad
// or DoUnload and then completes the operation the caller holds. CreateScene, by contrast, takes
// effect at once. The registry is shared by the whole process, while the scenes, the queue and the
// active pointer belong to one manager.
struct Registered {
    int buildIndex;
    SceneManager::Builder builder;
};
std::map<std::string, Registered>& Registry() {
    static std::map<std::string, Registered> r;
    return r;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // Roots are found by walking all the world's objects, so the cost grows with the world and not
    // with this scene.
    for (GameObject* go : World::Get().AllObjects())
        if (!go->transform()->parent() && go->scene() == this && !go->isDestroying()) out.push_back(go);
    return out;
}

void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
    Registry()[name] = {buildIndex, std::move(builder)};
}
bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
int SceneManager::BuildIndexOf(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? -1 : it->second.buildIndex;
}
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::pair<int, std::string>> v;
    for (auto& [n, r] : Registry()) v.push_back({r.buildIndex, n});
    // Pairs sort by build index and then by name, so (1, "B"), (0, "C"), (1, "A") comes out as C,
    // A, B.
    std::sort(v.begin(), v.end());
    std::vector<std::string> out;
    for (auto& p : v) out.push_back(p.second);
    return out;
}

SceneManager::SceneManager() {
    // The persistent scene stays outside scenes_, so it isn't counted, found by name or cleared by
    // a load. The Untitled scene gives active_ something to point at from the start.
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    auto s = std::make_unique<Scene>();
    s->name_ = "Untitled";
    s->loaded_ = true;
    active_ = s.get();
    scenes_.push_back(std::move(s));
}

SceneManager::~SceneManager() = default;

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        op->isDone = true;
        return op;
    }
    pending_.push_back({Pending::Load, name, nullptr, op, World::Get().time().frameCount});
    return op;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex) {
    for (auto& [n, r] : Registry())
        if (r.buildIndex == buildIndex) return LoadSceneAsync(n);
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    return op;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    if (GetSceneByName(name)) {
        Log::Error("A scene named '" + name + "' is already loaded");
        return nullptr;
    }
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->buildIndex_ = -1;
    s->loaded_ = true;
    active_ = s.get();
    scenes_.push_back(std::move(s));
    return active_;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) { return UnloadSceneAsync(GetSceneByName(name)); }

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || scene == persistent_.get()) {
        Log::Error("Scene to unload is invalid");
        op->isDone = true;
        return op;
    }
    pending_.push_back({Pending::Unload, scene->name(), scene, op, World::Get().time().frameCount});
    return op;
}

Scene* SceneManager::GetActiveScene() const { return active_; }

bool SceneManager::SetActiveScene(Scene* s) {
    for (auto& p : scenes_)
        if (p.get() == s) {
            active_ = s;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& p : scenes_)
        if (p->name_ == name) return p.get();
    return nullptr;
}

int SceneManager::sceneCount() const { return static_cast<int>(scenes_.size()); }
Scene* SceneManager::GetSceneAt(int index) const { return scenes_.at(index).get(); }
std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& p : scenes_) out.push_back(p.get());
    return out;
}

void SceneManager::CollectGarbage() { ++World::Get().scenes().gcCount_; }

AsyncOperationPtr SceneManager::UnloadUnusedAssets() {
    ++World::Get().scenes().unloadCount_;
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    op->progress = 1;
    return op;
}

void SceneManager::ProcessPending() {
    long long frame = World::Get().time().frameCount;
    std::vector<Pending> ready;
    std::vector<Pending> later;
    // A request runs only in a later frame: one made in frame 7 waits for frame 8, which leaves
    // the caller time to subscribe to completed. The split is finished before any operation runs,
    // so requests made by builders or handlers join pending_ without disturbing the loop below.
    for (auto& p : pending_) (p.requestedAt < frame ? ready : later).push_back(p);
    pending_ = std::move(later);
    for (auto& p : ready) {
        if (p.kind == Pending::Load)
            DoLoad(p.name);
        else
            DoUnload(p.scene);
        p.op->progress = 1;
        p.op->isDone = true;
        p.op->completed.Invoke();
    }
}

void SceneManager::DoLoad(const std::string& name) {
    World& w = World::Get();
    // Weak handles, because destroying one root may bring down others in the list; those then read
    // as null and are skipped.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* go : w.AllObjects())
        if (!go->transform()->parent() && go->scene() != persistent_.get()) doomed.push_back(go);
    for (auto& go : doomed)
        if (go) w.DestroyNow(go.get());
    for (auto& s : scenes_) {
        s->loaded_ = false;
        // Raised while the scene object still exists, though its roots have been destroyed; the
        // list is cleared only afterwards.
        sceneUnloaded_.Invoke(s.get());
    }
    scenes_.clear();
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->buildIndex_ = BuildIndexOf(name);
    // Made active before the builder runs, so code called from the builder already sees the new
    // scene as the current one.
    active_ = s.get();
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    {
        BuildScope scope;
        Registry()[name].builder();
    }
    raw->loaded_ = true;
    sceneLoaded_.Invoke(raw);
}

void SceneManager::DoUnload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    // A load processed earlier may already have dropped this scene. The search compares addresses
    // only, so it doesn't read through the pointer.
    if (it == scenes_.end()) return;
    // One scene must remain, which also means scenes_ isn't empty after the erase below and back()
    // is valid.
    if (scenes_.size() == 1) {
        Log::Warning("The only loaded scene can't be unloaded");
        return;
    }
    World& w = World::Get();
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* go : scene->GetRootGameObjects()) doomed.push_back(go);
    for (auto& go : doomed)
        if (go) w.DestroyNow(go.get());
    scene->loaded_ = false;
    sceneUnloaded_.Invoke(scene);
    // Keeps the scene alive until the function returns, after its slot in the list is gone.
    std::unique_ptr<Scene> keep = std::move(*it);
    scenes_.erase(it);
    // The last scene in the list takes over: with A, B and C loaded and C active, unloading C
    // makes B active, while unloading A leaves C active.
    if (active_ == scene) active_ = scenes_.back().get();
}

}  // namespace vk

// Scenes by name and build index, loaded asynchronously in replace mode, created empty, or unloaded.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Event.h"

namespace vk {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
};

// Progress of an asynchronous scene or asset operation; completes on a later frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    Event<> completed;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers a scene's builder; the builder creates the scene's objects (they land in the new scene).
    static void Register(const std::string& name, int buildIndex, Builder builder);
    static bool IsRegistered(const std::string& name);
    static int BuildIndexOf(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    SceneManager();
    ~SceneManager();

    // Replace mode: every non-persistent object of every loaded scene goes, then the scene is built.
    AsyncOperationPtr LoadSceneAsync(const std::string& name);
    AsyncOperationPtr LoadSceneAsync(int buildIndex);
    // Creates an empty scene by name, loaded beside the others; it becomes the active one.
    Scene* CreateScene(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(Scene* scene);

    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* s);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    std::vector<Scene*> loadedScenes() const;
    // The scene that holds persistent objects.
    Scene* persistentScene() const { return persistent_.get(); }

    // Raised after a scene has been loaded (its objects built and awake).
    Event<Scene*>& sceneLoaded() { return sceneLoaded_; }
    Event<Scene*>& sceneUnloaded() { return sceneUnloaded_; }

    // The explicit memory calls a phone build honours; recorded so callers can be checked.
    static void CollectGarbage();
    static AsyncOperationPtr UnloadUnusedAssets();
    int garbageCollections() const { return gcCount_; }
    int unusedAssetUnloads() const { return unloadCount_; }

    // Runs queued operations; called by the world at the start of each frame.
    void ProcessPending();

private:
    struct Pending {
        enum Kind { Load, Unload } kind;
        std::string name;
        Scene* scene = nullptr;
        AsyncOperationPtr op;
        long long requestedAt;
    };
    void DoLoad(const std::string& name);
    void DoUnload(Scene* s);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    Event<Scene*> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
    int gcCount_ = 0;
    int unloadCount_ = 0;
};

}  // namespace vk

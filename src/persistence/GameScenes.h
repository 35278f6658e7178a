// The scene loader: swaps scenes under the persistent vessel, leaves for the vortex, and returns to the first scene.
#pragma once
#include <string>
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"

class GameScenes : public vk::Component, public vk::Singleton<GameScenes> {
public:
    static constexpr const char* kFirstScene = "Preloader";
    static constexpr const char* kSpaceScene = "Space";
    static constexpr const char* kVortexScene = "Vortex";

    // A second loader removes itself while the first is alive.
    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }

    // Whether the build holds a scene of that name.
    static bool SceneExists(const std::string& name);
    // Replaces every scene by `name`, frees memory, then puts the vessel at the terminal's destination.
    vk::Routine LoadSceneCor(std::string name);
    // Unloads the last loaded scene into a new empty "Vortex" scene.
    vk::Routine UnloadCurrentScene();
    // Destroys every persistent vessel object and loads the first scene at once.
    void LoadPreloader();

    void OnSceneFinishedLoading(vk::Scene* scene) {}

private:
    int sceneLoadedToken_ = 0;
    bool subscribed_ = false;
};

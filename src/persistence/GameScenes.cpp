// Scene loading routines of the persistent scene loader.
#include "src/persistence/GameScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/DontDestroy.h"

// Moves the game between scenes with routines that load or unload, wait frame by frame and then
// free memory. The object outlives scene changes, and the vessel is looked up again after a load
// instead of being held across it. A duplicate that loses the claim returns before subscribing, so
// subscribed_ stays false and its OnDestroy has nothing to unsubscribe.
void GameScenes::Awake() {
    if (!ClaimUniqueInstance()) return;
    // Persistent without the marker, so that the return to the first scene keeps the loader doing it.
    vk::DontDestroyOnLoad(gameObject());
    sceneLoadedToken_ = vk::World::Get().scenes().sceneLoaded().Subscribe([this](vk::Scene* s) { OnSceneFinishedLoading(s); });
    subscribed_ = true;
}

void GameScenes::OnDestroy() {
    if (subscribed_ && vk::World::Exists()) vk::World::Get().scenes().sceneLoaded().Unsubscribe(sceneLoadedToken_);
    ReleaseInstance();
}

bool GameScenes::SceneExists(const std::string& name) { return vk::SceneManager::IsRegistered(name); }

vk::Routine GameScenes::LoadSceneCor(std::string name) {
    vk::AsyncOperationPtr load = vk::World::Get().scenes().LoadSceneAsync(name);
    while (!load->isDone) co_await vk::NextFrame{};
    co_await vk::NextFrame{};
    vk::SceneManager::CollectGarbage();
    vk::AsyncOperationPtr unload = vk::SceneManager::UnloadUnusedAssets();
    while (!unload->isDone) co_await vk::NextFrame{};
    // Placement comes last because the coordinates belong to the newly loaded scene. Without a
    // vessel or a terminal the routine still completes and nothing is moved.
    VORNAK* vessel = VORNAK::Instance();
    if (vessel && vessel->destionationTerminal) {
        vessel->transform()->SetPosition(vessel->destionationTerminal->GetFutureCoordinates().ToVector3());
        vessel->transform()->SetEulerAngles(vessel->destionationTerminal->GetFutureEulerAngles());
    }
}

vk::Routine GameScenes::UnloadCurrentScene() {
    vk::SceneManager& scenes = vk::World::Get().scenes();
    std::vector<vk::Scene*> loaded = scenes.loadedScenes();
    vk::Scene* current = loaded.empty() ? nullptr : loaded.back();
    // The list above is a copy taken before this scene exists, so current can't be the new scene.
    // Creating it before the unload also keeps the game from being left with no scene.
    scenes.CreateScene(kVortexScene);
    if (current) scenes.UnloadSceneAsync(current);
    vk::SceneManager::CollectGarbage();
    vk::AsyncOperationPtr unload = vk::SceneManager::UnloadUnusedAssets();
    while (!unload->isDone) co_await vk::NextFrame{};
}

void GameScenes::LoadPreloader() {
    for (DontDestroy* marker : vk::FindObjectsOfType<DontDestroy>(true)) vk::Destroy(marker->gameObject());
    vk::World::Get().scenes().LoadSceneAsync(kFirstScene);
}

// The low-memory handler.
#include "src/persistence/MemoryManager.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

// Ties the memory cleanup to the component's life: Start subscribes, and OnDestroy unsubscribes
// only if Start has run, which subscribed_ records.
void MemoryManager::Start() {
    token_ = vk::Application::lowMemory().Subscribe([] {
        vk::SceneManager::UnloadUnusedAssets();
        vk::SceneManager::CollectGarbage();
    });
    subscribed_ = true;
}

void MemoryManager::OnDestroy() {
    if (subscribed_) vk::Application::lowMemory().Unsubscribe(token_);
}

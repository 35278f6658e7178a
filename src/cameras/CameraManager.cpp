// The camera manager's creation: one instance that survives scene loads and anchors an empty universe.
#include "src/cameras/CameraManager.h"

#include "engine/core/GameObject.h"
#include "src/universe/UniverseManager.h"

void CameraManager::Awake() {
    if (!ClaimUniqueInstance()) return;
    if (!transform()->parent()) vk::DontDestroyOnLoad(gameObject());
}

void CameraManager::Start() {
    UniverseManager* universe = UniverseManager::Instance();
    if (universe && !universe->keepAtOrigin && astroBody) universe->keepAtOrigin = astroBody.get();
}

void CameraManager::OnDestroy() { ReleaseInstance(); }

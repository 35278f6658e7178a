// The flight interface's four bars: the vessel's health, its two energy stores and the enemy's health.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "src/hud/ProgressBar.h"

// Gathers the four bars behind one shared instance, so other code can fetch a bar by its role and
// update it directly. Awake claims the instance; the getters lend plain pointers, and the
// references stay here.
class HealthBars : public vk::Component, public vk::Singleton<HealthBars> {
public:
    vk::Ref<ProgressBar> playerHealth;
    vk::Ref<ProgressBar> playerPellux;
    vk::Ref<ProgressBar> emergencyPellux;
    vk::Ref<ProgressBar> enemyHealth;

    static HealthBars* Instance() { return vk::Singleton<HealthBars>::Instance(); }

    ProgressBar* GetVORNAKHealthBar() const { return playerHealth.get(); }
    ProgressBar* GetMainPelluxBar() const { return playerPellux.get(); }
    ProgressBar* GetEmergencyPelluxBar() const { return emergencyPellux.get(); }
    ProgressBar* GetEnemyHealthBar() const { return enemyHealth.get(); }

    // Scaling hides the whole group without deactivating any object, so the bars can still be
    // updated while out of sight.
    void Show() { transform()->SetLocalScale(vk::Vector3::one()); }
    void Hide() { transform()->SetLocalScale(vk::Vector3::zero()); }

    void Awake() override { ClaimInstance(); }
    bool wantsFrameCallbacks() const override { return false; }
};

// Base of everything with health that can take damage and die: the vessel and the battle robots.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "src/hud/ProgressBar.h"

namespace vk {
class Collider;
}

class GameEntity : public vk::Component {
public:
    int health = 100;
    int maxHealth = 100;
    // The on-screen bar that shows health.
    vk::Ref<ProgressBar> lifeBar;
    // True while at least one trigger volume touches the entity.
    bool groundNear = false;
    std::vector<vk::Collider*> collidersTrigger;
    // Where the bar is heading: health / maxHealth.
    float lifeBarValue = 0;

    bool IsAlive() const { return isAlive_; }

    // Creation hook; empty here.
    void Awake() override {}
    // First activation: the bar's target follows the health from the start.
    void Start() override { UpdateHealthBar(); }
    // Eases the bar toward its target.
    void Update() override;

    // Health within [0, maxHealth]; a dead entity that regains health lives again.
    virtual void AddHealth(int amount);
    // Not clamped; at 0 or below the entity dies. `info` describes the hit for diagnostics.
    virtual void TakeDamage(int damage, const std::string& info);
    virtual void Die();

    void SetHealthBar(ProgressBar* bar) { lifeBar = bar; }
    void EnableHealthBar(bool enabled);
    void UpdateHealthBar();

    void OnTriggerEnter(vk::Collider* other) override;
    void OnTriggerExit(vk::Collider* other) override;

protected:
    void SetAlive(bool alive) { isAlive_ = alive; }

private:
    bool isAlive_ = true;
};

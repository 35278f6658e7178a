// Health, damage, death and the eased health bar of every entity with health.
#include "src/core/GameEntity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

// Closes a share of the remaining gap each frame, twice the frame time: at 0.02 s that is 4
// percent. The clamp stops a frame longer than half a second from overshooting the target.
void GameEntity::Update() {
    if (ProgressBar* bar = lifeBar.get()) {
        const float value = bar->Value();
        bar->SetValue(value + (lifeBarValue - value) * vk::Mathf::Clamp(2 * vk::Time::deltaTime(), 0.0f, 1.0f));
    }
}

void GameEntity::AddHealth(int amount) {
    health = vk::Mathf::Clamp(health + amount, 0, maxHealth);
    UpdateHealthBar();
    if (health > 0 && !isAlive_) isAlive_ = true;
}

void GameEntity::TakeDamage(int damage, const std::string& info) {
    health -= damage;
    UpdateHealthBar();
    if (health <= 0) Die();
}

void GameEntity::Die() { isAlive_ = false; }

void GameEntity::EnableHealthBar(bool enabled) {
    if (lifeBar) lifeBar->gameObject()->SetActive(enabled);
}

void GameEntity::UpdateHealthBar() {
    // Both casts are needed, since integer division would turn 50 of 100 into 0 instead of 0.5.
    if (lifeBar) lifeBarValue = static_cast<float>(health) / static_cast<float>(maxHealth);
}

void GameEntity::OnTriggerEnter(vk::Collider* other) {
    collidersTrigger.push_back(other);
    groundNear = true;
}

void GameEntity::OnTriggerExit(vk::Collider* other) {
    // Removes every entry of this collider; the flag falls only when no other volume is left.
    std::erase(collidersTrigger, other);
    if (collidersTrigger.empty()) groundNear = false;
}

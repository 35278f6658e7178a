// The per-world physics service: owns the simulation, steps it once per fixed step and delivers contact callbacks.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace vk {

class Collider;
class Rigidbody;
class Terrain;

namespace physics_detail {
struct Impl;
}

class PhysicsWorld : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Physics);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world's service (created on first use).
    static PhysicsWorld& Get();
    // Null when the current world has no physics yet (or there is no world).
    static PhysicsWorld* Find();

    // One step of exactly dt: sync code moves, apply forces and drag, simulate, write poses back to transforms,
    // then deliver trigger and collision callbacks.
    void OnFixedStep(float dt) override;
    void OnObjectDestroyed(GameObject* go) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 unsigned layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       unsigned layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                         QueryTriggerInteraction triggers);
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, unsigned layerMask,
                       QueryTriggerInteraction triggers);
    void SyncTransforms();

    // Counts, for tests and diagnostics.
    int bodyCount() const;
    int colliderCount() const;

    // Component hooks.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodySettingsChanged(Rigidbody* rb);  // kinematic, mass, centre of mass, constraints, sleep threshold
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);  // shape, trigger flag or material
    void AddTerrain(Terrain* t);
    void RemoveTerrain(Terrain* t);
    const std::vector<Terrain*>& terrains() const;

    physics_detail::Impl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::Impl> impl_;
    World* world_ = nullptr;  // the world the service was last found in, set by Get
    static inline PhysicsWorld* last_ = nullptr;
};

}  // namespace vk

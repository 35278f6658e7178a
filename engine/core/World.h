// The world: every live object, the frame loop with its fixed steps, routines, services and engine systems.
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace vk {

class GameObject;
class Component;
class SceneManager;
class Transform;

// Engine modules (physics, input, rendering, tweens) hook into fixed points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}          // before anything else: input
    virtual void OnFixedStep(float dt) {}   // after every FixedUpdate of a step: physics
    virtual void OnAfterUpdate() {}         // after Update and the frame's routines: tweens
    virtual void OnRender() {}              // after LateUpdate: drawing
    virtual void OnFrameEnd() {}            // after end-of-frame routines, before deferred destruction
    virtual void OnObjectDestroyed(GameObject*) {}
};

class World {
public:
    // Makes this the current world; only one exists at a time.
    explicit World(std::unique_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static bool Exists();

    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock();
    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }

    void RunFrame();
    void RunFrames(int n);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);

    // Lazily created per-world services; a service that is an EngineSystem is also registered as one.
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        auto p = std::make_shared<T>();
        T* raw = p.get();
        services_[typeid(T)] = p;
        serviceOrder_.push_back(p);
        if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(raw, T::kSystemOrder);
        return *raw;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    void AddSystem(EngineSystem* s, int order = 0);
    void RemoveSystem(EngineSystem* s);

    void ForEachComponent(const std::function<void(Component*)>& fn);
    std::vector<GameObject*> AllObjects() const;

    // While any build scope is open, new components wait for the scope to close before Awake/OnEnable,
    // so that templates can set their fields first.
    void BeginBuild();
    void EndBuild();

    // Routine scheduling.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    std::shared_ptr<RoutineState> Adopt(Component* owner, Routine::Handle h);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void StopRoutine(const std::shared_ptr<RoutineState>& s);
    void StopRoutinesOf(Component* owner);
    std::shared_ptr<RoutineState> StateOf(RoutineState* raw);

    // Object registry (used by GameObject and Component).
    GameObject* NewObject(const std::string& name, Transform* parent);
    void OnComponentAttached(Component* c);
    void RefreshActivation(GameObject* go);
    void RefreshComponent(Component* c);
    void Deactivate(GameObject* go);
    void MarkDestroy(GameObject* go);
    void MarkDestroy(Component* c);
    void DestroyNow(GameObject* go);
    void ProcessDestroyQueue();

    bool quitRequested = false;

private:
    void RunStarts();
    void FixedStep();
    void ResumeWaiting(WaitKind kind);
    void CallPhase(void (Component::*fn)());
    void DestroyComponentNow(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; nulled when destroyed, compacted each frame
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int buildDepth_ = 0;
    std::vector<GameObject*> builtObjects_;

    std::vector<std::shared_ptr<RoutineState>> routines_;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::vector<std::pair<int, EngineSystem*>> systems_;
};

// RAII build scope.
struct BuildScope {
    BuildScope() { World::Get().BeginBuild(); }
    ~BuildScope() { World::Get().EndBuild(); }
};

}  // namespace vk

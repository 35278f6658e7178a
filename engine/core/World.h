// The world: every live object, the frame loop with its fixed steps, routines, services and engine systems.
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "engine/core/Clock.h"
#include "engine/core/FrameOrder.h"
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
    // Both stop early once a quit has been asked for.
    void RunFrames(int n);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);

    // The one quit flag of the process (Application::Quit sets it; the main loop, RunFrames, RunFor and the
    // scenario runner read it). A new world starts with it clear.
    static void RequestQuit();
    static bool QuitRequested();
    static void ClearQuit();

    // Lazily created per-world services; a service that is an EngineSystem is also registered as one.
    // Services go in the reverse order of their creation, so one may use, in its destructor, any service
    // it used when it was made.
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second);
        auto p = std::make_unique<T>();
        T* raw = p.get();
        services_[typeid(T)] = raw;
        serviceOrder_.push_back({typeid(T), std::unique_ptr<void, void (*)(void*)>(
                                                p.release(), [](void* q) { delete static_cast<T*>(q); })});
        if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(raw, T::kSystemOrder);
        return *raw;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    void AddSystem(EngineSystem* s, int order = 0);
    void RemoveSystem(EngineSystem* s);
    // The registered systems in the order each hook visits them.
    std::vector<EngineSystem*> Systems() const;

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

private:
    enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kPhaseCount };

    void RunStarts();
    void FixedStep();
    void ResumeWaiting(WaitKind kind);
    void CallPhase(Phase phase);
    void JoinPhases(Component* c);
    template <class Fn> void ForEachSystem(Fn fn);
    void SettleSystems();
    void DestroyComponentNow(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void FreeFinished();

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; destroyed ones leave when they are freed
    // Per phase, the started components that may have it, in creation order; a component leaves a list
    // once the base class's empty version has answered for it.
    std::vector<Component*> phases_[kPhaseCount];
    unsigned long long nextSerial_ = 0;
    // Destroyed objects and components are finished at once (callbacks run, handles read as absent) but
    // freed together at a safe point, so destroying n objects costs O(n), not O(n) each.
    bool haveFinished_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<Component*> scratchComponents_;
    std::vector<GameObject*> scratchObjects_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int buildDepth_ = 0;
    std::vector<GameObject*> builtObjects_;
    std::vector<Component*> builtComponents_;  // attached while a build scope was open

    std::vector<std::shared_ptr<RoutineState>> routines_;

    std::unordered_map<std::type_index, void*> services_;
    // Sole owners of the services, in creation order.
    std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> serviceOrder_;
    // Sorted by order; a removal during a hook leaves a null, an addition waits in pendingSystems_, and
    // both settle when the outermost hook loop ends.
    std::vector<std::pair<int, EngineSystem*>> systems_;
    std::vector<std::pair<int, EngineSystem*>> pendingSystems_;
    int systemsIterating_ = 0;
};

// RAII build scope.
struct BuildScope {
    BuildScope() { World::Get().BeginBuild(); }
    ~BuildScope() { World::Get().EndBuild(); }
};

}  // namespace vk

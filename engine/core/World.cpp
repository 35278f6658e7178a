// The frame loop and object registry: activation, the fixed-step accumulator, routines and destruction.
#include "engine/core/World.h"
#include <algorithm>
#include <atomic>
#include <unordered_set>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/text/TimeZone.h"
#include "engine/text/WallClock.h"

namespace vk {

namespace {
// The constructor sets this and the destructor clears it only if it still points at the world
// going away. Get() dereferences it unchecked, so code that may run without a world asks Exists()
// first.
World* gCurrent = nullptr;
// One flag for the process, not per world. Making a world clears it, so a request raised before
// that point is dropped.
std::atomic<bool> gQuit{false};
}  // namespace

void World::RequestQuit() { gQuit = true; }
bool World::QuitRequested() { return gQuit; }
void World::ClearQuit() { gQuit = false; }

// A null clock selects a VirtualClock.
World::World(std::unique_ptr<Clock> clock) : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()) {
    if (gCurrent) Log::Error("A second world was created while one exists; it replaces the first");
    gCurrent = this;
    ClearQuit();
    // Made before any object can exist, because NewObject asks it for the active scene of each
    // parentless object.
    scenes_ = std::make_unique<SceneManager>();
    AssetLoads::Reset();
    // Dates everywhere read this world's clock, so virtual runs see a settable "now" and zone.
    Clock* c = clock_.get();
    // The lambda holds the bare clock pointer. That works because clock_ is a member and so
    // outlives the destructor body, where the provider is taken out again.
    WallClock::SetProvider([c] { return c->UtcNowTicks(); });
    // A virtual clock supplies its zone offset in seconds, which is multiplied into ticks here;
    // with any other clock the zone is reset.
    if (c->IsVirtual())
        TimeZone::SetLocal(TimeZone::FromFunction(
            [c](int64_t u) { return TimeSpan(c->LocalOffsetSeconds(u) * TimeSpan::TicksPerSecond); }, "Virtual"));
    else
        TimeZone::ResetLocal();
}

World::~World() {
    // Teardown: every object gets OnDisable and OnDestroy; routines end before their owners go.
    for (auto& r : routines_)
        if (!r->done) {
            // The coroutine frame is destroyed directly instead of through StopRoutine, which
            // would resume the routines waiting on this one in the middle of teardown.
            r->done = true;
            if (r->handle) r->handle.destroy();
            r->handle = nullptr;
        }
    routines_.clear();
    // Only parentless objects are gathered, since DestroyNow takes the whole subtree. It leaves
    // the memory to FreeFinished, so these pointers stay readable even if one root's callbacks
    // destroy another.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
    ProcessDestroyQueue();
    objects_.clear();
    // Cleared after the objects, because DestroyNow still reports every destroyed object to the
    // systems.
    systems_.clear();
    pendingSystems_.clear();
    // Last made, first gone; each leaves the map before it goes, so a destructor that looks a service up
    // finds only live ones.
    while (!serviceOrder_.empty()) {
        auto last = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        services_.erase(last.first);
        last.second.reset();
    }
    services_.clear();
    scenes_.reset();
    if (gCurrent == this) {
        gCurrent = nullptr;
        WallClock::SetProvider(nullptr);
        TimeZone::ResetLocal();
    }
}

World& World::Get() { return *gCurrent; }
bool World::Exists() { return gCurrent != nullptr; }

VirtualClock* World::virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

void World::AddSystem(EngineSystem* s, int order) {
    // Inserting and sorting now would shift the entries under the running loop, so the system
    // waits for SettleSystems.
    if (systemsIterating_ > 0) {
        pendingSystems_.push_back({order, s});
        return;
    }
    systems_.push_back({order, s});
    // The stable sort keeps registration order among equal orders: adding a second 10 to {10, 20}
    // places it after the first 10 and before the 20.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void World::RemoveSystem(EngineSystem* s) {
    // Covers a system that was added and removed again within the same loop.
    std::erase_if(pendingSystems_, [&](auto& p) { return p.second == s; });
    if (systemsIterating_ > 0) {
        // Blanking the slot keeps the indices of the running loop valid; SettleSystems erases the
        // blanks later.
        for (auto& p : systems_)
            if (p.second == s) p.second = nullptr;
        return;
    }
    std::erase_if(systems_, [&](auto& p) { return p.second == s; });
}

std::vector<EngineSystem*> World::Systems() const {
    std::vector<EngineSystem*> out;
    for (auto& [order, s] : systems_)
        if (s) out.push_back(s);
    return out;
}

// Hooks see the systems registered when the loop began; one removed meanwhile is skipped.
template <class Fn>
void World::ForEachSystem(Fn fn) {
    // A count and not a flag, because loops nest: a hook that leads to DestroyNow starts another
    // one. Only the outermost loop settles the list.
    ++systemsIterating_;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i)
        if (EngineSystem* s = systems_[i].second) fn(s);
    if (--systemsIterating_ == 0) SettleSystems();
}

void World::SettleSystems() {
    std::erase_if(systems_, [](auto& p) { return p.second == nullptr; });
    if (pendingSystems_.empty()) return;
    auto added = std::move(pendingSystems_);
    pendingSystems_.clear();
    // The count is zero by now, so AddSystem inserts straight into systems_ instead of queueing
    // again.
    for (auto& [order, s] : added) AddSystem(s, order);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(const std::string& name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name_ = name;
    objects_.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    components_.push_back(raw->transform_);
    // Serials rise with each attachment, which gives JoinPhases the creation order to sort by.
    raw->transform_->serial_ = nextSerial_++;
    // The transform counts as woken, enabled and started from birth, so its first refresh runs no
    // Awake or OnEnable and it is not queued for Start.
    raw->transform_->awoken_ = true;
    raw->transform_->enabledState_ = true;
    raw->transform_->started_ = true;
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        detail::ChangeHierarchy();
    } else {
        // Only a root records the scene; a child is left without one here.
        raw->scene_ = scenes_->GetActiveScene();
    }
    if (buildDepth_ > 0) builtObjects_.push_back(raw);
    return raw;
}

void World::OnComponentAttached(Component* c) {
    components_.push_back(c);
    c->serial_ = nextSerial_++;
    if (buildDepth_ > 0) {
        builtComponents_.push_back(c);  // woken when the build scope closes
        return;
    }
    RefreshComponent(c);
}

// Scopes nest: after two BeginBuild calls the first EndBuild brings the depth to 1 and wakes
// nothing, and the second wakes everything built in both.
void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Both lists are emptied before any callback runs, since an Awake may open a build scope of
    // its own and fill them afresh.
    auto built = std::move(builtObjects_);
    builtObjects_.clear();
    auto attached = std::move(builtComponents_);
    builtComponents_.clear();
    // Objects attached to existing objects during the build wake with their new roots.
    const std::unordered_set<GameObject*> builtSet(built.begin(), built.end());
    std::vector<GameObject*> roots;
    for (GameObject* go : built) {
        Transform* p = go->transform()->parent();
        // An object whose parent was also built is left out, because RefreshActivation reaches it
        // from above. For a new A with child B, only A is listed, so A wakes before B.
        if (!p || !builtSet.contains(p->gameObject())) roots.push_back(go);
    }
    for (GameObject* r : roots) RefreshActivation(r);
    // Components added during the build to objects that existed before it.
    for (Component* c : attached)
        if (!c->awoken_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) RefreshComponent(c);
}

// Brings one component in line with its object's active state and its own enabled flag. Calling it
// again without a change runs no callback.
void World::RefreshComponent(Component* c) {
    if (buildDepth_ > 0 || c->destroyed_ || c->destroyPending_) return;
    GameObject* go = c->gameObject_;
    bool active = go->activeInHierarchy();
    if (active && !c->awoken_) {
        // Set before the call, so a refresh triggered from inside Awake does not wake the
        // component a second time.
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or its object, or switched the object off, so the
        // state is checked and read again.
        if (c->destroyed_ || c->destroyPending_ || go->destroyPending_) return;
        active = go->activeInHierarchy();
    }
    bool shouldBeEnabled = active && c->enabled_;
    if (shouldBeEnabled && !c->enabledState_) {
        c->enabledState_ = true;
        c->OnEnable();
        // A component disabled and re-enabled before its Start is queued twice; RunStarts skips
        // the second entry because started_ is set by then.
        if (!c->started_) pendingStart_.push_back(c);
    } else if (!shouldBeEnabled && c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
    }
}

// Wakes an active object's components first and then its children, each of which checks its own
// active state on entry.
void World::RefreshActivation(GameObject* go) {
    if (!go->activeInHierarchy() || go->destroyPending_) return;
    // Snapshots, since callbacks may add components or children: taken on shared stacks that nested calls
    // grow above this call's part and shrink back, so a steady frame allocates nothing here.
    const size_t compBase = scratchComponents_.size();
    for (auto& c : go->components_) scratchComponents_.push_back(c.get());
    // Indexed, because a nested call may reallocate the shared stack. Nested calls restore its
    // size, so the bound still ends at this call's part.
    for (size_t i = compBase; i < scratchComponents_.size(); ++i) RefreshComponent(scratchComponents_[i]);
    scratchComponents_.resize(compBase);
    const size_t kidBase = scratchObjects_.size();
    for (Transform* k : go->transform_->children_) scratchObjects_.push_back(k->gameObject_);
    for (size_t i = kidBase; i < scratchObjects_.size(); ++i) RefreshActivation(scratchObjects_[i]);
    scratchObjects_.resize(kidBase);
}

// Routines stop even on components that are already disabled, and reactivating the object does not
// bring them back.
void World::Deactivate(GameObject* go) {
    const size_t base = scratchObjects_.size();
    CollectSubtree(go, scratchObjects_);
    for (size_t i = base; i < scratchObjects_.size(); ++i) {
        GameObject* g = scratchObjects_[i];
        // The index survives an OnDisable that attaches a component and so reallocates this list.
        for (size_t k = 0; k < g->components_.size(); ++k) {
            Component* c = g->components_[k].get();
            StopRoutinesOf(c);
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
            }
        }
    }
    scratchObjects_.resize(base);
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    // Parents come before their children, and DestroyNow and Deactivate run their callbacks in
    // that order.
    out.push_back(go);
    for (Transform* k : go->transform_->children_) CollectSubtree(k->gameObject_, out);
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Finished objects stay in the list until FreeFinished, so they are filtered out here.
    // Inactive objects are included.
    for (auto& o : objects_)
        if (!o->transform_->destroyed_) out.push_back(o.get());
    return out;
}

void World::ForEachComponent(const std::function<void(Component*)>& fn) {
    // The count is fixed up front, so components attached by fn are not visited, and indexing
    // survives the list growing.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; !c->destroyed_) fn(c);
}

// Only queues the object. Until ProcessDestroyQueue runs, its enabled components still get their
// frame callbacks, but RefreshActivation no longer wakes anything on it.
void World::MarkDestroy(GameObject* go) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    destroyQueue_.push_back(go);
}

void World::MarkDestroy(Component* c) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    StopRoutinesOf(c);
    if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
    }
    // A component that was never woken gets no OnDestroy, so the two callbacks stay paired.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    detail::ChangeHierarchy();
    c->ExpireHandles();
    haveFinished_ = true;
}

void World::DestroyNow(GameObject* go) {
    // Also reached through handles to children of objects destroyed earlier in the same pass.
    if (!go || go->transform_->destroyed_) return;
    // The subtree goes on the shared stack: callbacks that destroy more work above this part and give it back.
    const size_t base = scratchObjects_.size();
    CollectSubtree(go, scratchObjects_);
    const size_t end = scratchObjects_.size();
    auto& sub = scratchObjects_;
    // The whole subtree is marked before any callback runs, so a callback can neither reactivate
    // part of it through RefreshActivation nor queue it again.
    for (size_t i = base; i < end; ++i) sub[i]->destroyPending_ = true;
    for (size_t i = base; i < end; ++i)
        for (auto& c : sub[i]->components_) StopRoutinesOf(c.get());
    // Separate passes let every OnDisable in the subtree run before the first OnDestroy, so an
    // OnDisable can still use components elsewhere in the subtree.
    for (size_t i = base; i < end; ++i)
        for (auto& c : sub[i]->components_)
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
            }
    for (size_t i = base; i < end; ++i)
        for (auto& c : sub[i]->components_)
            if (!c->destroyed_) {
                if (c->awoken_) c->OnDestroy();
                c->destroyed_ = true;
            }
    detail::ChangeHierarchy();
    // Systems hear of the objects while handles to them still resolve and the parent links still
    // stand.
    ForEachSystem([&](EngineSystem* s) {
        for (size_t i = base; i < end; ++i) s->OnObjectDestroyed(sub[i]);
    });
    // Only the link above the subtree is cut; the links inside it go when its objects are freed
    // together.
    if (Transform* p = go->transform_->parent_) p->RemoveChild(go->transform_);
    // An object is finished once its transform is: that happens only here, with the whole subtree.
    for (size_t i = base; i < end; ++i) {
        for (auto& c : sub[i]->components_) c->ExpireHandles();
        sub[i]->ExpireHandles();
    }
    scratchObjects_.resize(base);
    haveFinished_ = true;
}

void World::FreeFinished() {
    if (!haveFinished_) return;
    haveFinished_ = false;
    detail::ChangeHierarchy();
    auto finished = [](Component* c) { return c->destroyed_; };
    // These lists hold bare pointers, and the tests read destroyed_ through them, so every list
    // must be swept before the owning lists below release the memory.
    std::erase_if(components_, finished);
    std::erase_if(pendingStart_, finished);
    std::erase_if(builtComponents_, finished);
    std::erase_if(builtObjects_, [](GameObject* g) { return g->transform_->destroyed_; });
    for (auto& list : phases_) std::erase_if(list, finished);
    std::erase_if(componentDestroyQueue_, finished);
    std::erase_if(destroyQueue_, [](GameObject* q) { return q->transform_->destroyed_; });
    // Components destroyed on their own leave their live objects; finished objects go whole.
    for (auto& o : objects_)
        if (!o->transform_->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->transform_->destroyed_; });
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more; loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is moved out because OnDestroy may queue more while it runs. Its pointers stay
        // valid, since nothing is freed until the loop has ended.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(c);
        // Handles, since a child whose parent is also going is finished with it.
        std::vector<Ref<GameObject>> objs(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (auto& go : objs)
            if (go) DestroyNow(go.get());
    }
    FreeFinished();
}

// ---------------------------------------------------------------- loop

void World::JoinPhases(Component* c) {
    if (!c->wantsFrameCallbacks()) return;
    // Listed in the order of the phase indices, as are the tables in CallPhase; a change to the
    // phases must be made in all three.
    const unsigned char lacks[kPhaseCount] = {Component::kLacksFixedUpdate, Component::kLacksUpdate,
                                              Component::kLacksLateUpdate};
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c->lacksPhase_ & lacks[p]) continue;
        auto& list = phases_[p];
        // Starts come nearly in creation order, so this is almost always an append.
        auto at = list.end();
        while (at != list.begin() && (*(at - 1))->serial_ > c->serial_) --at;
        // For serials 3, 5, 9 and a component with 7, the walk steps back over 9 and inserts after
        // 5. Start order can differ from creation order when an older component is enabled late.
        list.insert(at, c);
    }
}

void World::CallPhase(Phase phase) {
    static constexpr void (Component::*kCall[kPhaseCount])() = {&Component::FixedUpdate, &Component::Update,
                                                                &Component::LateUpdate};
    static constexpr unsigned char kLacks[kPhaseCount] = {Component::kLacksFixedUpdate, Component::kLacksUpdate,
                                                          Component::kLacksLateUpdate};
    auto& list = phases_[phase];
    bool drop = false;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Disabled components keep their place in the list, so enabling one again needs no new
        // insertion.
        if (!c->enabledState_ || c->destroyed_) continue;
        (c->*kCall[phase])();
        // The bit can become set during the call itself. Removal waits until after the loop, so
        // the entries still to be visited do not shift.
        if (c->lacksPhase_ & kLacks[phase]) drop = true;
    }
    if (drop) std::erase_if(list, [&](Component* c) { return (c->lacksPhase_ & kLacks[phase]) != 0; });
}

void World::RunStarts() {
    // A Start may enable further components, which land in pendingStart_; looping starts them in
    // this same pass.
    while (!pendingStart_.empty()) {
        // Swapped, so both lists keep their storage from frame to frame.
        startBatch_.clear();
        std::swap(startBatch_, pendingStart_);
        for (Component* c : startBatch_) {
            // A component disabled before its turn is dropped here and queued again by
            // RefreshComponent when it is next enabled.
            if (c->started_ || c->destroyed_ || !c->enabledState_) continue;
            c->started_ = true;
            JoinPhases(c);
            c->Start();
        }
    }
}

void World::FixedStep() {
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    ++time_.fixedStepCount;
    // Components waiting for their Start get it before the step's callbacks, so their first
    // FixedUpdate falls in this step.
    RunStarts();
    CallPhase(kFixedUpdate);
    ForEachSystem([&](EngineSystem* s) { s->OnFixedStep(time_.fixedDeltaTime); });
    ResumeWaiting(WaitKind::FixedStep);
    time_.inFixedStep = false;
}

void World::RunFrame() {
    double raw = clock_->NextFrameSeconds();
    // A virtual clock does not move by itself, so the frame's length is added to it by hand.
    if (auto* vc = virtualClock()) vc->Advance(raw);
    time_.realtimeSinceStartup += raw;
    // A long frame is clipped: with a maximum of 0.1, a raw 0.5 moves realtimeSinceStartup by 0.5
    // but unscaledTime by 0.1. The cap also limits how many fixed steps one frame must catch up
    // on.
    float unscaled = static_cast<float>(std::min<double>(raw, time_.maximumDeltaTime));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    ++time_.frameCount;

    ForEachSystem([](EngineSystem* s) { s->OnFrameStart(); });

    // Scenes and assets come in before the fixed steps, so what they create can start within this
    // frame.
    scenes_->ProcessPending();
    AssetLoads::ProcessPending();

    if (time_.timeScale > 0 && time_.fixedDeltaTime > 0) {
        fixedAccumulator_ += time_.deltaTime;
        // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The tolerance
        // lets a sum that rounding left just short of a step still count as one.
        while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-9) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            FixedStep();
        }
    }
    // Advanced after the fixed steps, so FixedUpdate still sees the previous frame's time.
    time_.time += time_.deltaTime;

    // Needed even though FixedStep does the same, because a frame may run no fixed step at all.
    RunStarts();
    CallPhase(kUpdate);
    ResumeWaiting(WaitKind::Frame);
    ForEachSystem([](EngineSystem* s) { s->OnAfterUpdate(); });
    CallPhase(kLateUpdate);
    ForEachSystem([](EngineSystem* s) { s->OnRender(); });
    ResumeWaiting(WaitKind::EndOfFrame);
    ForEachSystem([](EngineSystem* s) { s->OnFrameEnd(); });
    // Runs after the last hook, when none of this frame's loops still holds a pointer to an object
    // about to be freed.
    ProcessDestroyQueue();
    // Finished routines are erased only here during a frame, so the index loop in ResumeWaiting
    // keeps its place.
    std::erase_if(routines_, [](auto& r) { return r->done; });
}

void World::RunFrames(int n) {
    // A quit request lets the current frame finish and stops before the next.
    for (int i = 0; i < n && !QuitRequested(); ++i) RunFrame();
}

void World::RunFor(double seconds) {
    // Measured in unscaled time, so a time scale of 0 does not hold it up. The tolerance avoids an
    // extra frame when the sum of frame times falls just short.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !QuitRequested()) RunFrame();
}

// ---------------------------------------------------------------- routines

std::shared_ptr<RoutineState> World::Adopt(Component* owner, Routine::Handle h) {
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    // The promise gets a bare pointer; the shared pointer in routines_ keeps the state alive
    // behind it.
    h.promise().state = s.get();
    if (owner) {
        s->owner = owner;
        // Recorded apart from the owner reference, which reads empty once the owner is destroyed.
        // Owned with an empty owner therefore means the owner is gone, while an ownerless routine
        // has this false.
        s->owned = true;
    }
    routines_.push_back(s);
    return s;
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner && (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->destroyed_)) {
        Log::Error("Routine not started: its owner is inactive");
        // release() took the frame out of the Routine, so a refused start must destroy it by hand.
        h.destroy();
        return {};
    }
    auto s = Adopt(owner, h);
    // The body runs at once up to its first wait, so the returned handle may already refer to a
    // finished routine.
    Resume(s);
    return RoutineHandle(s);
}

std::shared_ptr<RoutineState> World::StateOf(RoutineState* raw) {
    for (auto& r : routines_)
        if (r.get() == raw) return r;
    return nullptr;
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
    // Resuming a coroutine that is already executing is undefined, so a nested attempt is ignored.
    if (s->done || s->running) return;
    if (s->owned && !s->owner) {
        StopRoutine(s);
        return;
    }
    // The old wait is cleared before resuming, because the body sets its next one while it runs.
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->waitingOn.reset();
    s->running = true;
    s->handle.resume();
    s->running = false;
    // A stop asked for by the routine itself, or by code it called, takes effect here once the
    // body has suspended.
    if (s->handle.done() || s->stopRequested) StopRoutine(s);
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    // The frame cannot be destroyed while its code is executing, so the stop is only noted for
    // Resume.
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    s->done = true;
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    // Whoever waited on this routine goes on.
    std::vector<std::shared_ptr<RoutineState>> waiters;
    // Waiters are gathered first, because resuming one may start new routines and reallocate
    // routines_. They go on alike whether this routine ran to its end or was stopped.
    for (auto& r : routines_)
        if (!r->done && r->wait == WaitKind::Routine && r->waitingOn == s) waiters.push_back(r);
    for (auto& w : waiters) Resume(w);
}

void World::StopRoutinesOf(Component* owner) {
    // A snapshot, since StopRoutine can resume waiters that add routines to the list.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (auto& r : routines_)
        if (!r->done && r->owned && r->owner.get() == owner) mine.push_back(r);
    for (auto& r : mine) StopRoutine(r);
}

void World::ResumeWaiting(WaitKind phase) {
    // Routines started during this loop lie beyond n and are not visited until a later call.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy and not a reference, because a resumed routine may start others and move the
        // list's storage.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->done || s->running) continue;
        if (s->owned && !s->owner) {
            StopRoutine(s);
            continue;
        }
        bool go = false;
        switch (phase) {
            case WaitKind::FixedStep:
                // A wait set at step 5 is passed over while the count is 5 and resumes at step 6.
                go = s->wait == WaitKind::FixedStep && s->setAt < time_.fixedStepCount;
                break;
            case WaitKind::EndOfFrame:
                // There is no setAt test, so a wait set earlier in this frame ends in this frame.
                // A routine that waits again when resumed here has had its turn in the loop.
                go = s->wait == WaitKind::EndOfFrame;
                break;
            case WaitKind::Frame:
                switch (s->wait) {
                    case WaitKind::Frame: go = s->setAt < time_.frameCount; break;
                    // Scaled time, so these waits stand still while the time scale is 0;
                    // RealSeconds below uses unscaled time and goes on.
                    case WaitKind::Seconds: go = s->setAt < time_.frameCount && time_.time >= s->until - 1e-9; break;
                    case WaitKind::RealSeconds:
                        go = s->setAt < time_.frameCount && time_.unscaledTime >= s->until - 1e-9;
                        break;
                    // The frame test comes first, so a condition is not evaluated in the frame
                    // that set it.
                    case WaitKind::Condition: go = s->setAt < time_.frameCount && s->condition && s->condition(); break;
                    default: break;
                }
                break;
            default: break;
        }
        if (go) Resume(s);
    }
}

}  // namespace vk

// Routine awaitables: each records what its routine waits for; the world resumes it in the matching phase.
#include "engine/core/Routine.h"
#include <exception>
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vk {

// Parks coroutines by writing what they wait for into their RoutineState. The awaitables call Wait
// to record the kind and the starting count, and some then add a deadline, a condition or another
// routine. Awaiting a Routine directly differs: the child is handed to the world and run at once,
// and the parent suspends only if the child is still unfinished.
void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so the handlers can read its text; once logged, the
        // routine ends without throwing into whoever resumed it.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("Routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

static void Wait(Routine::Handle h, WaitKind kind) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    auto& t = World::Get().time();
    // Fixed-step waits store the fixed step count and other kinds the frame count, so setAt must
    // be compared with the counter that matches its kind.
    s->setAt = kind == WaitKind::FixedStep ? t.fixedStepCount : t.frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const { Wait(h, WaitKind::Frame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Wait(h, WaitKind::FixedStep); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Wait(h, WaitKind::EndOfFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Wait(h, WaitKind::Seconds);
    // The deadline is absolute: at time 10.0, waiting 1.5 seconds stores 11.5.
    h.promise().state->until = World::Get().time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Wait(h, WaitKind::RealSeconds);
    h.promise().state->until = World::Get().time().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    Wait(h, WaitKind::Condition);
    h.promise().state->condition = condition;
}

bool RoutineHandle::running() const { return state_ && !state_->done; }

void RoutineHandle::Stop() {
    // A handle can outlive the world, and then there is nothing left to stop.
    if (state_ && World::Exists()) World::Get().StopRoutine(state_);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    Wait(h, WaitKind::Routine);
    h.promise().state->waitingOn = state_;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    World& w = World::Get();
    RoutineState* ps = parent.promise().state;
    auto adopted = w.Adopt(ps->owned ? ps->owner.get() : nullptr, child);
    child = nullptr;
    w.Resume(adopted);
    if (adopted->done) return false;  // finished without waiting: carry straight on
    Wait(parent, WaitKind::Routine);
    ps->waitingOn = adopted;
    return true;
}

RoutineHandle StartRoutine(Routine routine) { return World::Get().StartRoutine(nullptr, std::move(routine)); }
RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return World::Get().StartRoutine(owner, std::move(routine));
}

}  // namespace vk

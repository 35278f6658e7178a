// Routines: C++20 coroutines that wait for frames, seconds, fixed steps, the end of the frame, conditions
// or other routines, owned by a component and stopped with it.
#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include "engine/core/Ref.h"

namespace vk {

class Component;
struct RoutineState;

// Return type of a routine: `Routine Foo() { co_await WaitForSeconds(1); }`. Write routines as member
// functions or free functions taking arguments by value; a capturing lambda's captures die with the lambda.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() { auto h = h_; h_ = nullptr; return h; }

    // `co_await Other();` runs Other under the same owner and resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle h_;
};

// A started routine; copies share it. Stop() ends it; awaiting a handle waits until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    void Stop();
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const { return !running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, Frame, Seconds, RealSeconds, FixedStep, EndOfFrame, Condition, Routine };

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    bool owned = false;
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long setAt = 0;  // frame (or fixed step) when the wait began
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> waitingOn;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitForFixedUpdate {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
// Resumes on the first frame (checked after Update) at which the condition holds.
// g++ 12 destroys a capturing lambda twice when the lambda is a temporary inside a co_await expression, so a
// condition whose captures need destruction (shared_ptr, Ref, string...) must be named before it is awaited:
// `auto ready = [h] { return h->isDone(); }; co_await WaitUntil(ready);`. The check below enforces it.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& f) : WaitUntil(Checked{}, std::function<bool()>(std::forward<F>(f))) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "name a capturing condition before awaiting it (g++ 12 destroys the temporary twice)");
    }
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

protected:
    struct Checked {};
    WaitUntil(Checked, std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile : WaitUntil {
    template <class F>
    explicit WaitWhile(F&& f)
        : WaitUntil(Checked{}, [c = std::function<bool()>(std::forward<F>(f))] { return !c(); }) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "name a capturing condition before awaiting it (g++ 12 destroys the temporary twice)");
    }
};

// Starts a routine with no owner (it stops only when it ends or is stopped).
RoutineHandle StartRoutine(Routine routine);
// Starts a routine owned by `owner` (nullptr: no owner).
RoutineHandle StartRoutine(Component* owner, Routine routine);

}  // namespace vk

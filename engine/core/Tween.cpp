// Tween state, the easing curves, the typed tween factories and the per-world runner that advances them.
#include "engine/core/Tween.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vk {

// Animates values over time through closures held in a shared state. A factory fills a TweenState
// and submits it to the world's TweenManager, which keeps one reference while the caller's handle
// holds another. Each update counts down the delay, calls begin once to read the start value, then
// calls apply with eased progress, leg by leg, until the last leg finishes. Since begin, apply,
// the ease and the completion action run caller code that may kill the tween or add others, the
// state is checked again after such calls and ended tweens are removed only after the pass.
struct TweenState {
    // Reads the start value (when the delay is over) and writes the value at an eased progress.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<float(float)> customEase;
    std::function<void()> onComplete;
    Ref<Object> target;
    // Separates a tween that never had a target from one whose target is gone, as the Ref reads
    // null in both cases.
    bool hasTarget = false;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // Counts legs, not round trips: a yoyo there and back takes 2. A negative count repeats
    // without end.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;

    // Cleared however the tween ends; complete is set only when it reaches its end, by itself or
    // through a completing kill.
    bool active = true;
    bool paused = false;
    bool started = false;
    bool complete = false;
    double delayElapsed = 0;
    double legElapsed = 0;
    // Also the zero-based index of the leg now playing, which decides the direction of a yoyo.
    int completedLegs = 0;
};

namespace {

// Frame times summed in floats fall a hair short of round durations; a leg this close to its end is over.
constexpr double kEndSlack = 1e-5;
constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    // Four parabolas of the same steepness, joined end to end. The first reaches 1 at t = 1 /
    // 2.75, because 2.75 squared is 7.5625; the later ones dip to 0.75, 0.9375 and 0.984375 and
    // come back to 1.
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

bool TargetDead(const TweenState& s) { return s.hasTarget && !s.target; }

// A custom ease takes precedence and its result is used as it is, so it may leave the range 0 to
// 1.
float Eased(const TweenState& s, float t) { return s.customEase ? s.customEase(t) : EaseValue(s.ease, t); }

// Odd legs of a yoyo play the forward leg mirrored in time, so the way back retraces the way out.
float LegProgress(const TweenState& s, int leg, float t) {
    // For example, leg 1 at t = 0.25 is eased at 0.75, and at its end at 0, which is the start
    // value again.
    const bool backward = s.loopType == LoopType::Yoyo && (leg % 2) == 1;
    return Eased(s, backward ? 1.0f - t : t);
}

void Begin(TweenState& s) {
    // Set before the callback, so a completing kill from inside it does not begin the tween a
    // second time.
    s.started = true;
    if (s.begin) s.begin();
}

// Writes the end of leg `lastLeg`, then runs the completion action once.
void Finish(TweenState& s, int lastLeg) {
    if (s.apply) s.apply(LegProgress(s, lastLeg, 1.0f));
    if (!s.active) return;  // the write killed it
    // Cleared before the completion action, so a Kill from inside that action returns at once and
    // cannot run it again.
    s.active = false;
    s.complete = true;
    // Called through a copy, so the action may replace the handle's OnComplete without destroying
    // the function that is running.
    if (auto fn = s.onComplete) fn();
}

// An endless tween has no last leg, so it finishes on the one it is playing. With 3 loops the last
// leg is 2.
int FinalLeg(const TweenState& s) { return s.loops < 0 ? s.completedLegs : s.loops - 1; }

bool Matches(const TweenState& s, const Object* target) {
    // Null stands for no filter. A given target never matches a tween whose own target is absent
    // or destroyed.
    if (!target) return true;
    Object* t = s.target.get();
    if (!t) return false;
    if (t == target) return true;
    // A tween aimed at a component also matches that component's game object, so a Move tween,
    // which targets the Transform, can be found through its object.
    if (auto* go = dynamic_cast<const GameObject*>(target))
        if (auto* c = dynamic_cast<Component*>(t)) return c->gameObject() == go;
    return false;
}

TweenHandle Submit(std::shared_ptr<TweenState> s) {
    if (!World::Exists()) {
        Log::Error("Tween made without a world; it will never run");
        // The empty handle can still be chained: its setters check for a state and do nothing
        // without one.
        return {};
    }
    return World::Get().Service<TweenManager>().Add(std::move(s));
}

// A tween of a value of type V between a start (read at begin) and a fixed end.
template <class V, class Read, class Write, class Mix>
std::shared_ptr<TweenState> ValueTween(Read read, Write write, V end, float duration, Mix mix) {
    auto s = std::make_shared<TweenState>();
    // Shared by the two closures: begin writes the start value and apply reads it. Reading at
    // begin rather than here means changes made during the delay are taken into account.
    auto start = std::make_shared<V>();
    s->begin = [read, start] { *start = read(); };
    s->apply = [write, start, end, mix](float p) { write(mix(*start, end, p)); };
    // A negative duration becomes 0, which Advance treats as an immediate finish.
    s->duration = std::max(0.0f, duration);
    return s;
}

// Not clamped, so eases that overshoot show: from 0 to 10, a progress of 1.1 gives 11.
float MixFloat(float a, float b, float p) { return a + (b - a) * p; }
Vector3 MixVector(const Vector3& a, const Vector3& b, float p) { return Vector3::LerpUnclamped(a, b, p); }
Color MixColor(const Color& a, const Color& b, float p) { return Color::LerpUnclamped(a, b, p); }

template <class V, class Mix>
TweenHandle FnTween(std::function<V()> getter, std::function<void(V)> setter, V end, float duration, Mix mix) {
    if (!getter || !setter) {
        Log::Error("Tween needs both a getter and a setter");
        return {};
    }
    return Submit(ValueTween<V>(std::move(getter), std::move(setter), end, duration, mix));
}

// Transform tweens target their transform and never touch it once it is gone.
template <class Get, class Set>
TweenHandle TransformVectorTween(Transform* t, Vector3 end, float duration, Get get, Set set) {
    if (!t) {
        Log::Error("Tween of a missing transform");
        return {};
    }
    // The closures hold a Ref and look it up on each call, because the transform may be destroyed
    // between the manager's check and the write.
    Ref<Transform> ref(t);
    auto s = ValueTween<Vector3>([ref, get] { Transform* tr = ref.get(); return tr ? get(*tr) : Vector3{}; },
                                 [ref, set](const Vector3& v) { if (Transform* tr = ref.get()) set(*tr, v); },
                                 end, duration, MixVector);
    // Lets the manager drop the tween once the transform is gone, and lets KillAll find it by
    // transform or object.
    s->target = Ref<Object>(t);
    s->hasTarget = true;
    return Submit(std::move(s));
}

// Rotation tweens; `world` picks rotation over localRotation.
TweenHandle RotationTween(Transform* t, Vector3 endEuler, float duration, RotateMode mode, bool world) {
    if (!t) {
        Log::Error("Tween of a missing transform");
        return {};
    }
    // Interpolates the three angles as plain numbers, so going from 0 to 720 makes two full turns.
    // As quaternions those ends are the same orientation and nothing would turn.
    if (mode == RotateMode::FastBeyond360) {
        if (world)
            return TransformVectorTween(t, endEuler, duration, [](Transform& tr) { return tr.eulerAngles(); },
                                        [](Transform& tr, const Vector3& e) { tr.SetEulerAngles(e); });
        return TransformVectorTween(t, endEuler, duration, [](Transform& tr) { return tr.localEulerAngles(); },
                                    [](Transform& tr, const Vector3& e) { tr.SetLocalEulerAngles(e); });
    }
    Ref<Transform> ref(t);
    auto s = std::make_shared<TweenState>();
    auto from = std::make_shared<Quaternion>();
    // The end is fixed when the tween is made, while the start is read when it begins.
    const Quaternion to = Quaternion::Euler(endEuler);
    s->begin = [ref, from, world] {
        if (Transform* tr = ref.get()) *from = world ? tr->rotation() : tr->localRotation();
    };
    s->apply = [ref, from, to, world](float p) {
        Transform* tr = ref.get();
        if (!tr) return;
        // The end is written exactly rather than through the slerp's rounding. Other values,
        // including those above 1 from an overshooting ease, are extrapolated.
        const Quaternion q = p == 1.0f ? to : Quaternion::SlerpUnclamped(*from, to, p);
        if (world) tr->SetRotation(q);
        else tr->SetLocalRotation(q);
    };
    s->duration = std::max(0.0f, duration);
    s->target = Ref<Object>(t);
    s->hasTarget = true;
    return Submit(std::move(s));
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are pinned because some curves miss them: the InExpo formula gives 2^-10 at t = 0,
    // not 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The InOut curves use the In shape up to the middle and its mirror after it, meeting at
        // 0.5. Here t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return std::pow(t, 4.0f);
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        // Dips below 0 before rising, to about -0.088 at t = 0.5. OutBack mirrors this and passes
        // 1 by the same amount.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // The bounce played backwards and upside down, so the small hops come first.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half maps its own 0 to 1 onto half the range: the first runs InBounce up to 0.5,
        // the second OutBounce from there.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the listed cases, which then plays as linear.
    return t;
}

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once the tween has begun, since Advance no longer reads the delay after that.
    if (state_ && !state_->started) state_->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) {
        state_->ease = ease;
        // A custom function would otherwise still win over the curve just chosen.
        state_->customEase = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> ease) {
    // An empty function brings back the built-in curve last set.
    if (state_) state_->customEase = std::move(ease);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int legs, LoopType type) {
    if (state_) {
        // Zero legs is raised to 1, and any negative count becomes -1 for endless.
        state_->loops = legs < 0 ? -1 : std::max(1, legs);
        state_->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
    if (state_) {
        state_->target = Ref<Object>(target);
        // A null target removes the tie. Leaving the flag set with a null Ref would make the tween
        // read as having lost its target.
        state_->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    // Pausing stops the delay as well as the legs, because Advance returns before it counts
    // either.
    if (state_) state_->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (state_) state_->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenState* s = state_.get();
    if (!s || !s->active) return;
    // A plain kill leaves the value where it is and skips the completion action. A tween whose
    // target is gone ends this way even when completion is asked for.
    if (!complete || TargetDead(*s)) {
        s->active = false;
        return;
    }
    if (!s->started) {
        // The start value must be read even when jumping to the end: a two-leg yoyo finishes back
        // at its start. The read may itself kill the tween, hence the check after it.
        Begin(*s);
        if (!s->active) return;
    }
    Finish(*s, FinalLeg(*s));
}

// Checks the target too, so the handle reads as ended as soon as the target is destroyed, before
// the manager's next pass clears the state.
bool TweenHandle::IsActive() const { return state_ && state_->active && !TargetDead(*state_); }
bool TweenHandle::IsPlaying() const { return IsActive() && !state_->paused; }
bool TweenHandle::IsComplete() const { return state_ && state_->complete; }
bool TweenHandle::IsStarted() const { return state_ && state_->started; }
int TweenHandle::CompletedLoops() const { return state_ ? state_->completedLegs : 0; }

// ---------------------------------------------------------------- factories

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration) {
    return FnTween<float>(std::move(getter), std::move(setter), endValue, duration, MixFloat);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                      float duration) {
    return FnTween<Vector3>(std::move(getter), std::move(setter), endValue, duration, MixVector);
}

TweenHandle Tween::To(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter, vk::Color endValue,
                      float duration) {
    return FnTween<vk::Color>(std::move(getter), std::move(setter), endValue, duration, MixColor);
}

TweenHandle Tween::Color(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter,
                         vk::Color endValue, float duration) {
    return To(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::Alpha(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter, float endAlpha,
                         float duration) {
    if (!getter || !setter) {
        Log::Error("Tween needs both a getter and a setter");
        return {};
    }
    // Only the alpha is interpolated. The colour is read again at each write, so changes made
    // elsewhere to red, green and blue are kept.
    auto s = ValueTween<float>([getter] { return getter().a; },
                               [getter, setter](float a) { setter(getter().WithAlpha(a)); }, endAlpha, duration,
                               MixFloat);
    return Submit(std::move(s));
}

TweenHandle Tween::Scale(Transform* t, Vector3 endValue, float duration) {
    return TransformVectorTween(t, endValue, duration, [](Transform& tr) { return tr.localScale(); },
                                [](Transform& tr, const Vector3& v) { tr.SetLocalScale(v); });
}

TweenHandle Tween::Move(Transform* t, Vector3 endValue, float duration) {
    return TransformVectorTween(t, endValue, duration, [](Transform& tr) { return tr.position(); },
                                [](Transform& tr, const Vector3& v) { tr.SetPosition(v); });
}

TweenHandle Tween::LocalMove(Transform* t, Vector3 endValue, float duration) {
    return TransformVectorTween(t, endValue, duration, [](Transform& tr) { return tr.localPosition(); },
                                [](Transform& tr, const Vector3& v) { tr.SetLocalPosition(v); });
}

TweenHandle Tween::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return RotationTween(t, endEuler, duration, mode, false);
}

TweenHandle Tween::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return RotationTween(t, endEuler, duration, mode, true);
}

TweenHandle Tween::LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up) {
    if (!t) {
        Log::Error("Tween of a missing transform");
        return {};
    }
    Ref<Transform> ref(t);
    auto s = std::make_shared<TweenState>();
    auto from = std::make_shared<Quaternion>();
    auto to = std::make_shared<Quaternion>();
    // The direction is worked out once, from where the transform stands when the delay is over;
    // moves during the tween do not change the goal.
    s->begin = [ref, from, to, worldPoint, up] {
        if (Transform* tr = ref.get()) {
            *from = tr->rotation();
            *to = Quaternion::LookRotation(worldPoint - tr->position(), up);
        }
    };
    s->apply = [ref, from, to](float p) {
        if (Transform* tr = ref.get()) tr->SetRotation(p == 1.0f ? *to : Quaternion::SlerpUnclamped(*from, *to, p));
    };
    s->duration = std::max(0.0f, duration);
    s->target = Ref<Object>(t);
    s->hasTarget = true;
    return Submit(std::move(s));
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn) {
    auto s = std::make_shared<TweenState>();
    // The duration stays 0 and there is nothing to apply, so once the delay has passed Advance
    // goes straight to Finish, which just runs the function.
    s->delay = std::max(0.0f, delay);
    s->onComplete = std::move(fn);
    return Submit(std::move(s));
}

int Tween::KillAll(const Object* target, bool complete) {
    // Null is refused here because the manager takes it to mean every tween; KillEverything is the
    // way to ask for that.
    if (!World::Exists() || !target) return 0;
    auto* m = World::Get().FindService<TweenManager>();
    return m ? m->KillAll(target, complete) : 0;
}

int Tween::KillEverything(bool complete) {
    if (!World::Exists()) return 0;
    auto* m = World::Get().FindService<TweenManager>();
    return m ? m->KillAll(nullptr, complete) : 0;
}

// Unlike KillAll, a null target is passed on and counts the live tweens of all targets.
int Tween::ActiveCount(const Object* target) {
    if (!World::Exists()) return 0;
    auto* m = World::Get().FindService<TweenManager>();
    return m ? m->ActiveCount(target) : 0;
}

// ---------------------------------------------------------------- manager

TweenManager::~TweenManager() {
    // Handles outlive the world: they must read as ended, and closures must not keep objects alive.
    for (auto& s : tweens_) {
        s->active = false;
        s->begin = nullptr;
        s->apply = nullptr;
        s->onComplete = nullptr;
        s->customEase = nullptr;
    }
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenState> s) {
    // The manager keeps its own reference, so the tween runs on when the caller discards the
    // handle.
    tweens_.push_back(s);
    return TweenHandle(std::move(s));
}

void TweenManager::OnAfterUpdate() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Only the tweens that existed before this update step; callbacks may add more.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, not referenced: a callback that adds a tween can reallocate the vector while
        // this one is advancing.
        std::shared_ptr<TweenState> s = tweens_[i];
        Advance(s, scaled, unscaled);
    }
    // Closures are dropped here, never inside a callback of the same tween, which may still be running.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) {
        // Tweens that ended and tweens that lost their target leave together. Closures are emptied
        // too, since a handle may keep the state alive and with it whatever they captured.
        if (s->active && !TargetDead(*s)) return false;
        s->active = false;
        s->begin = nullptr;
        s->apply = nullptr;
        s->onComplete = nullptr;
        s->customEase = nullptr;
        return true;
    });
}

void TweenManager::Advance(const std::shared_ptr<TweenState>& sp, double scaledDt, double unscaledDt) {
    TweenState& s = *sp;
    if (!s.active) return;
    if (TargetDead(s)) {
        s.active = false;
        return;
    }
    double dt = s.unscaled ? unscaledDt : scaledDt;
    // A zero frame time skips the tween entirely, so one on scaled time writes nothing while that
    // time stands still.
    if (s.paused || dt <= 0) return;

    if (!s.started) {
        s.delayElapsed += dt;
        // The slack ends the delay on the intended frame when the summed frame times fall just
        // short of it.
        if (s.delayElapsed < s.delay - kEndSlack) return;
        // Time beyond the delay goes into the first leg: a delay of 0.5 passed at 0.52 starts the
        // leg 0.02 in.
        dt = std::max(0.0, s.delayElapsed - s.delay);
        Begin(s);
        // Begin runs the caller's getter, which may have killed the tween or destroyed its target.
        if (!s.active || TargetDead(s)) return;
    }

    if (s.duration <= 0) {
        // With no duration, a tween with a leg count finishes at once on its last leg. An endless
        // one writes the end of its first leg on each update and does not complete.
        if (s.loops >= 0) {
            s.completedLegs = s.loops;
            Finish(s, s.loops - 1);
        } else if (s.apply) {
            s.apply(LegProgress(s, 0, 1.0f));
        }
        return;
    }

    s.legElapsed += dt;
    // One long frame can finish several legs. With a duration of 0.5, 3 loops and 1.2 elapsed,
    // legs 0 and 1 are used up, 0.2 remains, and only leg 2 is written, at 0.4. The ends of the
    // legs passed over are not written.
    while (s.legElapsed >= s.duration - kEndSlack) {
        const int leg = s.completedLegs++;
        if (s.loops >= 0 && s.completedLegs >= s.loops) {
            Finish(s, leg);
            return;
        }
        // A leg closed by the slack would leave a tiny negative remainder; it is raised to 0.
        s.legElapsed = std::max(0.0, s.legElapsed - s.duration);
    }
    if (s.apply) s.apply(LegProgress(s, s.completedLegs, static_cast<float>(s.legElapsed / s.duration)));
}

int TweenManager::KillAll(const Object* target, bool complete) {
    // Collected first, because a completing kill runs caller code that may add tweens and so
    // change the list being walked.
    std::vector<std::shared_ptr<TweenState>> hit;
    for (auto& s : tweens_)
        if (s->active && Matches(*s, target)) hit.push_back(s);
    for (auto& s : hit) TweenHandle(s).Kill(complete);
    // Counts the tweens matched at the start, including any that an earlier one's completion
    // action ended first.
    return static_cast<int>(hit.size());
}

int TweenManager::ActiveCount(const Object* target) const {
    int n = 0;
    // A tween whose target is gone can stay in the list, still marked active, until the next pass,
    // so it is left out here.
    for (auto& s : tweens_)
        if (s->active && !TargetDead(*s) && Matches(*s, target)) ++n;
    return n;
}

}  // namespace vk

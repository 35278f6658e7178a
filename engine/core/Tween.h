// Tweens: a value moved from its value at start to an end value over time, with eases, loops and completion.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vk {

class Transform;

// Easing curves: map the linear progress of a leg in [0, 1] to the progress of the value.
// Back and elastic eases leave [0, 1] on the way; every ease is exactly 0 at 0 and 1 at 1.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
float EaseValue(Ease ease, float t);

// Restart jumps back to the start value at every leg; Yoyo plays every other leg backwards.
enum class LoopType { Restart, Yoyo };

// Fast turns the short way between the start and end orientations; FastBeyond360 interpolates the
// Euler angles literally, so 0 -> 720 about one axis turns twice.
enum class RotateMode { Fast, FastBeyond360 };

struct TweenState;

// A small shared handle to a tween. Copies refer to the same tween; the handle stays safe to use after the
// tween has ended, been killed, or its world has gone (then every call is a no-op and the queries read false).
// Setters chain: Tween::To(...).SetDelay(1).SetEase(Ease::Linear).OnComplete(fn).
class TweenHandle {
public:
    TweenHandle() = default;

    // Seconds to wait before the start value is read and the tween begins; ignored once it has begun.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // A custom curve over [0, 1] (an AnimationCurve, say, through a lambda).
    TweenHandle& SetEase(std::function<float(float)> ease);
    // `legs` counts single legs: 2 with Yoyo is there and back; -1 loops forever; 0 counts as 1.
    TweenHandle& SetLoops(int legs, LoopType type = LoopType::Restart);
    // True: driven by unscaled frame time, so it plays while the time scale is 0.
    TweenHandle& SetUpdate(bool unscaled);
    TweenHandle& SetUnscaled(bool unscaled) { return SetUpdate(unscaled); }
    // Called once, after the last leg (or on Kill(true)); never for a plain kill or a dead target.
    TweenHandle& OnComplete(std::function<void()> fn);
    // Links the tween to an object: once the object is destroyed the tween stops silently.
    TweenHandle& SetTarget(Object* target);
    TweenHandle& Pause();
    TweenHandle& Play();

    // Stops the tween. With `complete` the value jumps to its final state and the completion action runs.
    void Kill(bool complete = false);

    // Not yet finished or killed (a tween waiting out its delay is active).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Ended by running its last leg or by Kill(true).
    bool IsComplete() const;
    // Past its delay: the start value has been read.
    bool IsStarted() const;
    // Single legs fully played so far.
    int CompletedLoops() const;

    explicit operator bool() const { return state_ != nullptr; }

private:
    friend class Tween;
    friend class TweenManager;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<TweenState> state_;
};

// The factory of tweens. Every tween runs in the current world's TweenManager; a tween made for a Transform
// targets it, so a destroyed transform is never written. Values are read when the tween begins (after its delay).
class Tween {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                          float duration);
    static TweenHandle To(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter,
                          vk::Color endValue, float duration);

    // Local scale.
    static TweenHandle Scale(Transform* t, Vector3 endValue, float duration);
    // World position.
    static TweenHandle Move(Transform* t, Vector3 endValue, float duration);
    static TweenHandle LocalMove(Transform* t, Vector3 endValue, float duration);
    // Local and world rotation toward Euler angles in degrees.
    static TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    // Turns the world rotation the short way until the transform looks at `worldPoint` (fixed when it begins).
    static TweenHandle LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());

    // All four channels.
    static TweenHandle Color(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter,
                             vk::Color endValue, float duration);
    // Alpha only; the other channels are read afresh at every step, so a colour change elsewhere is kept.
    static TweenHandle Alpha(std::function<vk::Color()> getter, std::function<void(vk::Color)> setter,
                             float endAlpha, float duration);
    // Named float tweens, so call sites say what moves.
    static TweenHandle Volume(std::function<float()> getter, std::function<void(float)> setter, float endVolume,
                              float duration) {
        return To(std::move(getter), std::move(setter), endVolume, duration);
    }
    static TweenHandle FieldOfView(std::function<float()> getter, std::function<void(float)> setter, float endFov,
                                   float duration) {
        return To(std::move(getter), std::move(setter), endFov, duration);
    }
    // Runs `fn` after `delay` seconds (scaled unless SetUpdate(true)); a tween without a value.
    static TweenHandle DelayedCall(float delay, std::function<void()> fn);

    // Kills every tween whose target is `target` (or, for a game object, one of its components). Returns the count.
    static int KillAll(const Object* target, bool complete = false);
    // Kills every tween of the current world.
    static int KillEverything(bool complete = false);
    // Tweens still active for `target` (same matching as KillAll; nullptr counts them all).
    static int ActiveCount(const Object* target);
};

// The per-world runner of tweens: advanced after Update and the frame's routines, by the frame's scaled time
// (or unscaled time for unscaled tweens). A tween made before that point of a frame (in Update, say) takes its first
// step in the same frame; one made by another tween's callback takes it in the next frame.
class TweenManager : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Tween);
    ~TweenManager() override;

    void OnAfterUpdate() override;

    TweenHandle Add(std::shared_ptr<TweenState> s);
    // A null target matches every tween.
    int KillAll(const Object* target, bool complete);
    int ActiveCount(const Object* target) const;

private:
    void Advance(const std::shared_ptr<TweenState>& s, double scaledDt, double unscaledDt);
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace vk

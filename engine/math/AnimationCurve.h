// Keyframed float curves: cubic Hermite between keys, held at the end values outside the key range.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vk {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit time) arriving at and leaving the key; an infinite slope makes a step.
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe& o) const {
        return time == o.time && value == o.value && inTangent == o.inTangent && outTangent == o.outTangent;
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; later duplicates of a time are dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // 0 for an empty curve; the single value for a one-key curve.
    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    // The new key gets smooth tangents: the slope between its neighbours (or to its one neighbour).
    int AddKey(float time, float value);
    // Replaces key `index` and keeps the order; returns the key's new index (-1 for a bad index or a taken time).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(const std::vector<Keyframe>& keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int i) const { return keys_[static_cast<std::size_t>(i)]; }

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace vk

// Curve evaluation and key editing.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace vk {

// Evaluates a float curve through time-sorted keys and edits those keys. Both constructors here
// and the static builders fill the vector through SetKeys, which adds keys one by one with AddKey,
// so a single sorted insert keeps the times strictly increasing. Evaluate relies on that order for
// its binary search and for a segment length above zero. MoveKey also goes through AddKey and puts
// the old key back when the insert is refused.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) { SetKeys(keys); }

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) {
    keys_.clear();
    for (const Keyframe& k : keys) AddKey(k);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Past these two end tests, time lies strictly between the first and last key, so hi is
    // neither begin nor end and hi - 1 is valid.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    const float dt = k1.time - k0.time;
    // An infinite slope on either side of the segment holds k0's value until k1's time; carried
    // into the sum below, it could turn the result into NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit time while s runs from 0 to 1, hence the factor dt. Keys (0, 0) and (2,
    // 4) with slopes of 2 give, at time 1, s = 0.5 and 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    // Insert may reallocate: take the index from the returned iterator only afterwards.
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    const int i = AddKey(Keyframe(time, value));
    if (i < 0) return i;
    const size_t u = static_cast<size_t>(i);
    const bool hasPrev = u > 0;
    const bool hasNext = u + 1 < keys_.size();
    float slope = 0.0f;
    if (hasPrev && hasNext) {
        slope = (keys_[u + 1].value - keys_[u - 1].value) / (keys_[u + 1].time - keys_[u - 1].time);
    } else if (hasPrev) {
        slope = (value - keys_[u - 1].value) / (time - keys_[u - 1].time);
    } else if (hasNext) {
        slope = (keys_[u + 1].value - value) / (keys_[u + 1].time - time);
    }
    // Only the new key gets this slope; its neighbours keep the tangents they had.
    keys_[u].inTangent = slope;
    keys_[u].outTangent = slope;
    return i;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    const Keyframe old = keys_[static_cast<size_t>(index)];
    // Erasing first lets a key be replaced at its own time without colliding with itself.
    keys_.erase(keys_.begin() + index);
    const int i = AddKey(key);
    if (i < 0) keys_.insert(keys_.begin() + index, old);
    return i;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

}  // namespace vk

// Gradient evaluation.
#include "engine/math/Gradient.h"

#include <algorithm>

namespace vk {

namespace {

// Value of a sorted key list at t; `get` reads a key's value.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Get get) {
    if (keys.empty()) return empty;
    // The end tests also settle one-key lists, and they leave t strictly inside the range, so the
    // search below stops at a valid hi.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // Finds the first key at or after t. With two keys at 0.5, t = 0.5 takes the first one and any
    // later t blends from the second, which makes a hard edge.
    size_t hi = 1;
    while (hi < keys.size() && keys[hi].time < t) ++hi;
    const Key& k0 = keys[hi - 1];
    const Key& k1 = keys[hi];
    if (mode == GradientMode::Fixed) return get(k1);
    const float span = k1.time - k0.time;
    const float s = span > 0.0f ? (t - k0.time) / span : 1.0f;
    return get(k0) + (get(k1) - get(k0)) * s;
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    // A stable sort keeps keys with equal times in the order given, which decides the two sides of
    // a hard edge.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color rgb = Sample(colorKeys_, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys carried; opacity comes from the alpha keys alone,
    // and is 1 when there are none.
    rgb.a = Sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return rgb;
}

}  // namespace vk

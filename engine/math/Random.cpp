// xorshift128 generator, its derived distributions and the global default stream.
#include "engine/math/Random.h"

#include <cmath>
#include <random>

namespace vk {

void RandomStream::InitState(std::int32_t seed) {
    // Spread one 32-bit seed over the four words with the Knuth multiplier, so nearby seeds diverge
    // and the state is never all zero.
    state_.s[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < 4; ++i) state_.s[i] = state_.s[i - 1] * 1812433253u + 1u;
}

std::uint32_t RandomStream::NextUInt() {
    std::uint32_t t = state_.s[0];
    t ^= t << 11;
    t ^= t >> 8;
    state_.s[0] = state_.s[1];
    state_.s[1] = state_.s[2];
    state_.s[2] = state_.s[3];
    std::uint32_t w = state_.s[3];
    w ^= w >> 19;
    state_.s[3] = w ^ t;
    return state_.s[3];
}

int RandomStream::Range(int min, int maxExclusive) {
    if (min == maxExclusive) return min;
    const bool reversed = maxExclusive < min;
    const std::uint64_t span = reversed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - maxExclusive)
                                        : static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto [0, span) without a division.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    const std::int64_t r = reversed ? static_cast<std::int64_t>(min) - static_cast<std::int64_t>(offset)
                                    : static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset);
    return static_cast<int>(r);
}

float RandomStream::value() {
    // 23 bits over 2^23 - 1 so that both 0 and 1 come out exactly.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomStream::Range(float min, float maxInclusive) {
    const float t = value();
    // This weighting hits both ends exactly; rounding in between is clamped back into the range.
    const float r = (1.0f - t) * min + t * maxInclusive;
    return Mathf::Clamp(r, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomStream::onUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sq = p.sqrMagnitude();
        // Points very near the centre have no reliable direction.
        if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
    }
}

Vector2 RandomStream::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion RandomStream::rotationUniform() {
    // Shoemake's method: three uniforms give a uniformly distributed unit quaternion.
    const double u1 = value(), u2 = value(), u3 = value();
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const double twoPi = 6.283185307179586;
    return Quaternion(static_cast<float>(a * std::sin(twoPi * u2)), static_cast<float>(a * std::cos(twoPi * u2)),
                      static_cast<float>(b * std::sin(twoPi * u3)), static_cast<float>(b * std::cos(twoPi * u3)))
        .normalized();
}

RandomStream& Random::stream() {
    static RandomStream global(0x2545F491);
    return global;
}

void Random::InitStateFromEntropy() {
    std::random_device device;
    InitState(static_cast<std::int32_t>(device()));
}

}  // namespace vk

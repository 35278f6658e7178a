// Seedable pseudo-random numbers: instantiable streams plus one global default stream behind static calls.
#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vk {

// A xorshift128 stream. Cheap to copy; a copy continues the same sequence independently.
class RandomStream {
public:
    struct State {
        std::uint32_t s[4];
        bool operator==(const State& o) const {
            return s[0] == o.s[0] && s[1] == o.s[1] && s[2] == o.s[2] && s[3] == o.s[3];
        }
    };

    explicit RandomStream(std::int32_t seed = 0) { InitState(seed); }

    // Same seed, same sequence, on every platform.
    void InitState(std::int32_t seed);
    State state() const { return state_; }
    void SetState(const State& s) { state_ = s; }

    // Raw 32 bits.
    std::uint32_t NextUInt();
    // [min, maxExclusive); min when the range is empty. A reversed range gives (maxExclusive, min].
    int Range(int min, int maxExclusive);
    // [min, max], both ends reachable.
    float Range(float min, float maxInclusive);
    // [0, 1], both ends reachable.
    float value();
    // Uniform in the volume of the unit ball.
    Vector3 insideUnitSphere();
    // Uniform on the unit sphere's surface.
    Vector3 onUnitSphere();
    // Uniform in the unit disc.
    Vector2 insideUnitCircle();
    // Uniform over all rotations.
    Quaternion rotationUniform();

private:
    State state_{};
};

// The global default stream. Starts from a fixed seed so headless runs repeat; the windowed game
// reseeds it from entropy at start-up.
struct Random {
    static RandomStream& stream();
    static void InitState(std::int32_t seed) { stream().InitState(seed); }
    // Seeds the global stream from the operating system's entropy source.
    static void InitStateFromEntropy();
    static RandomStream::State state() { return stream().state(); }
    static void SetState(const RandomStream::State& s) { stream().SetState(s); }

    static int Range(int min, int maxExclusive) { return stream().Range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) { return stream().Range(min, maxInclusive); }
    static float value() { return stream().value(); }
    static Vector3 insideUnitSphere() { return stream().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return stream().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return stream().insideUnitCircle(); }
    static Quaternion rotationUniform() { return stream().rotationUniform(); }
};

}  // namespace vk

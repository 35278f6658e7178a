// Value noise: hashed lattice values blended with a smoothstep.
#include "engine/render/Noise.h"
#include <cmath>
#include <cstdint>

namespace vk::Noise {

namespace {
// Makes smooth pseudo-random values from 0 to 1 that repeat for the same point and seed. Hash
// scrambles a lattice corner's integer coordinates in wrapping unsigned arithmetic, Value blends
// the eight corners around a point, and Fbm layers Value at rising frequency and halving strength.
float Hash(int x, int y, int z, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(z) * 2147483647u + static_cast<std::uint32_t>(seed) * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float Value(const Vector3& p, int seed) {
    // floor, not truncation: x = -0.25 lies in cell -1 at fraction 0.75.
    const float fx0 = std::floor(p.x), fy0 = std::floor(p.y), fz0 = std::floor(p.z);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0), z0 = static_cast<int>(fz0);
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float u = s(p.x - fx0), v = s(p.y - fy0), w = s(p.z - fz0);
    const float x00 = Lerp(Hash(x0, y0, z0, seed), Hash(x0 + 1, y0, z0, seed), u);
    const float x10 = Lerp(Hash(x0, y0 + 1, z0, seed), Hash(x0 + 1, y0 + 1, z0, seed), u);
    const float x01 = Lerp(Hash(x0, y0, z0 + 1, seed), Hash(x0 + 1, y0, z0 + 1, seed), u);
    const float x11 = Lerp(Hash(x0, y0 + 1, z0 + 1, seed), Hash(x0 + 1, y0 + 1, z0 + 1, seed), u);
    return Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

float Fbm(Vector3 p, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Value(p, seed + i * 17);
        // Dividing by the summed weights keeps the result within 0 to 1: three octaves weigh 0.5 +
        // 0.25 + 0.125 = 0.875.
        norm += amp;
        p = p * 2.03f + Vector3(1.7f, 9.2f, 3.1f);
        amp *= 0.5f;
    }
    return norm > 0 ? sum / norm : 0.0f;
}

}  // namespace vk::Noise

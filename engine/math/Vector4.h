// Single-precision 4-vectors: homogeneous points and packed shader parameters.
#pragma once
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vk {

// Holds four floats by value and does component-wise arithmetic in which w is treated like x, y
// and z. Lengths and Normalization build on Dot, so w counts there too, and no operation divides
// by w.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(const Color& c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

    // Any index other than 0, 1 or 2 selects w; nothing is range-checked.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // Exact comparison with no tolerance: 0 equals -0, and a NaN component makes a vector unequal
    // even to itself.
    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    // Drops w without dividing by it, so (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Color ToColor() const { return {x, y, z, w}; }
    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    float sqrMagnitude() const { return Dot(*this, *this); }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Lengths of 1e-5 or less, or NaN, give the zero vector instead of a division by almost
    // nothing; (3, 0, 0, 4) has length 5 and gives (0.6, 0, 0, 0.8).
    Vector4 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector4{}; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }
};
constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

}  // namespace vk

// Double-precision 3-vectors of universe space (metres, m/s, m/s²), with explicit bridges to scene vectors.
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

struct Vec3d {
    double x = 0, y = 0, z = 0;

    constexpr Vec3d() = default;
    constexpr Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // Widening is exact, but still explicit: mixing precisions should be visible at the call.
    explicit constexpr Vec3d(const vk::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    // Rounds each component to single precision.
    constexpr vk::Vector3 ToVector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    explicit constexpr operator vk::Vector3() const { return ToVector3(); }

    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3d operator-() const { return {-x, -y, -z}; }
    constexpr Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3d operator/(double s) const { return {x / s, y / s, z / s}; }
    Vec3d& operator+=(const Vec3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3d& operator-=(const Vec3d& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    Vec3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison.
    constexpr bool operator==(const Vec3d& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3d& o) const { return !(*this == o); }

    constexpr double sqrMagnitude() const { return x * x + y * y + z * z; }
    double magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the length is at most 1e-5, as for scene vectors.
    Vec3d normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr double Dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3d Cross(const Vec3d& a, const Vec3d& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3d Scale(const Vec3d& a, const Vec3d& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static double Distance(const Vec3d& a, const Vec3d& b) { return (a - b).magnitude(); }
    static constexpr double SqrDistance(const Vec3d& a, const Vec3d& b) { return (a - b).sqrMagnitude(); }
    // Degrees; 0 when sqrt(|a|²·|b|²) < 1e-15.
    static double Angle(const Vec3d& from, const Vec3d& to);
    static Vec3d ClampMagnitude(const Vec3d& v, double maxLength);
    // Moves by at most maxDistanceDelta; lands exactly on the target when within reach.
    static Vec3d MoveTowards(const Vec3d& current, const Vec3d& target, double maxDistanceDelta);
    static Vec3d Lerp(const Vec3d& a, const Vec3d& b, double t);

    static constexpr Vec3d zero() { return {0, 0, 0}; }
    static constexpr Vec3d one() { return {1, 1, 1}; }
    static constexpr Vec3d up() { return {0, 1, 0}; }
};
constexpr Vec3d operator*(double s, const Vec3d& v) { return v * s; }

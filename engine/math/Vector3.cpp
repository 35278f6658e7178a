// Out-of-line vector helpers: angles, clamping, projection, spherical interpolation and smoothing.
#include "engine/math/Vector3.h"

#include "engine/math/Quaternion.h"

namespace vk {

// Implements the vector operations that need trigonometry, a square root or extra branches. They
// build on one another: SignedAngle adds a sign to Angle, ProjectOnPlane subtracts Project, and
// Slerp measures its arc with Angle and turns along it with Quaternion::AngleAxis. No state is
// kept here between calls; SmoothDamp carries its motion in the velocity that the caller holds and
// passes by reference.
float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = static_cast<float>(std::sqrt(static_cast<double>(from.sqrMagnitude() * to.sqrMagnitude())));
    if (denominator < 1e-15f) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(dot))) * Mathf::Rad2Deg;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sq = toTarget.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sq));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = static_cast<float>(std::sqrt(static_cast<double>(from.sqrMagnitude() * to.sqrMagnitude())));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio for parallel vectors just past 1, where acos would return NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(dot))) * Mathf::Rad2Deg;
}

// The cross product gives the sense of the turn: from +Z to +X about +Y it is (0, 1, 0), so the
// result is +90.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
    return v;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sq = toTarget.sqrMagnitude();
    // Returning the target itself prevents overshoot and a division by zero; a negative step skips
    // the distance test and moves away.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sq));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length allows a non-unit onNormal: (2, 3, 0) onto (0, 2, 0) scales
    // it by 6 / 4 = 1.5, giving (0, 3, 0).
    const float sq = Dot(onNormal, onNormal);
    if (sq < std::numeric_limits<float>::min()) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

// Needs a unit inNormal: (1, -1, 0) off (0, 1, 0) adds twice the normal and gives (1, 1, 0).
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inNormal * (-2.0f * Dot(inNormal, inDirection)) + inDirection;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float ma = a.magnitude();
    const float mb = b.magnitude();
    // Without two directions there is no arc to follow; fall back to a straight line.
    if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / ma;
    const Vector3 db = b / mb;
    const float angle = Angle(da, db);
    // Length and direction are blended separately: (2, 0, 0) to (0, 4, 0) at t = 0.5 has length 3
    // at 45 degrees.
    const float length = ma + (mb - ma) * t;
    if (angle < 1e-4f) return LerpUnclamped(da, db, t).normalized() * length;
    Vector3 axis = Cross(da, db);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis gives a half turn; prefer one about world up.
        axis = Cross(da, up());
        // A vertical da makes the cross product with up vanish too, so right supplies the
        // perpendicular.
        if (axis.sqrMagnitude() < 1e-12f) axis = Cross(da, right());
    }
    return (Quaternion::AngleAxis(angle * t, axis) * da) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float sq = change.sqrMagnitude();
    if (sq > maxChange * maxChange) change = change * (maxChange / std::sqrt(sq));
    // Shifts the working target so that a capped change still starts from current.
    const Vector3 target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    // temp must be taken from the old velocity, so this update comes after it.
    velocity = (velocity - temp * omega) * e;
    Vector3 result = target + (change + temp) * e;
    // A positive dot product means the result has passed the real target; stop there, or the
    // spring would swing back.
    if (Dot(targetIn - current, result - targetIn) > 0.0f) {
        result = targetIn;
        velocity = zero();
    }
    return result;
}

}  // namespace vk

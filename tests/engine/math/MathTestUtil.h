// Tolerant comparisons of vectors and rotations shared by the math tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vk::test {

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Same rotation: q and -q count as equal.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 1e-2f) {
    // Angle of a·b⁻¹ from atan2, which stays accurate near zero where acos of a dot product does not.
    const Quaternion r = a.normalized() * Quaternion::Inverse(b.normalized());
    const double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    const double angle = 2.0 * std::atan2(v, std::fabs(double(r.w))) * 57.29577951308232;
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y
                                         << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z
                                         << ", " << b.w << ")";
}

}  // namespace vk::test

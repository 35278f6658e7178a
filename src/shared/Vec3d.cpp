// Out-of-line Vec3d helpers: normalising, angles, clamping and stepping.
#include "src/shared/Vec3d.h"

#include <algorithm>

// The helpers that divide by a length test it first, so a zero vector does not turn into NaN.
Vec3d Vec3d::normalized() const {
    const double m = magnitude();
    return m > 1e-5 ? *this / m : Vec3d{};
}

double Vec3d::Angle(const Vec3d& from, const Vec3d& to) {
    const double denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15) return 0.0;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const double dot = std::clamp(Dot(from, to) / denominator, -1.0, 1.0);
    return std::acos(dot) * (180.0 / 3.14159265358979323846);
}

Vec3d Vec3d::ClampMagnitude(const Vec3d& v, double maxLength) {
    const double sq = v.sqrMagnitude();
    // For example, (3, 4, 0) limited to 2 is scaled by 2/5 to (1.2, 1.6, 0).
    if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
    return v;
}

Vec3d Vec3d::MoveTowards(const Vec3d& current, const Vec3d& target, double maxDistanceDelta) {
    const Vec3d toTarget = target - current;
    const double sq = toTarget.sqrMagnitude();
    // The zero test also guards the division below. A negative delta skips the reach test and
    // moves away from the target.
    if (sq == 0.0 || (maxDistanceDelta >= 0.0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + toTarget * (maxDistanceDelta / std::sqrt(sq));
}

Vec3d Vec3d::Lerp(const Vec3d& a, const Vec3d& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return a + (b - a) * t;
}

// Out-of-line quaternion operations: Euler conversion, axis-angle, look and from-to rotations, interpolation.
#include "engine/math/Quaternion.h"

#include <cmath>

namespace vk {

namespace {

// Wraps degrees into [0, 360); values that round up to 360 in single precision become 0.
float Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// Rotation from an orthonormal basis given as the images of +X, +Y and +Z (the matrix's columns r, u, f), in
// double precision and with one division per path, then normalised.
struct Basis {
    double m00, m01, m02, m10, m11, m12, m20, m21, m22;
};
Quaternion FromBasis(const Basis& b) {
    const double trace = b.m00 + b.m11 + b.m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0, k = 1.0 / s;
        qw = 0.25 * s;
        qx = (b.m21 - b.m12) * k;
        qy = (b.m02 - b.m20) * k;
        qz = (b.m10 - b.m01) * k;
    } else if (b.m00 > b.m11 && b.m00 > b.m22) {
        const double s = std::sqrt(1.0 + b.m00 - b.m11 - b.m22) * 2.0, k = 1.0 / s;
        qw = (b.m21 - b.m12) * k;
        qx = 0.25 * s;
        qy = (b.m01 + b.m10) * k;
        qz = (b.m02 + b.m20) * k;
    } else if (b.m11 > b.m22) {
        const double s = std::sqrt(1.0 + b.m11 - b.m00 - b.m22) * 2.0, k = 1.0 / s;
        qw = (b.m02 - b.m20) * k;
        qx = (b.m01 + b.m10) * k;
        qy = 0.25 * s;
        qz = (b.m12 + b.m21) * k;
    } else {
        const double s = std::sqrt(1.0 + b.m22 - b.m00 - b.m11) * 2.0, k = 1.0 / s;
        qw = (b.m10 - b.m01) * k;
        qx = (b.m02 + b.m20) * k;
        qy = (b.m12 + b.m21) * k;
        qz = 0.25 * s;
    }
    const double n = 1.0 / std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    return Quaternion(static_cast<float>(qx * n), static_cast<float>(qy * n), static_cast<float>(qz * n),
                      static_cast<float>(qw * n));
}

}  // namespace

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + w·t + q×t with t = 2·(q×v): the sandwich product q v q* expanded.
    const Vector3 q(x, y, z);
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const double hx = static_cast<double>(ex) * (3.14159265358979323846 / 360.0);
    const double hy = static_cast<double>(ey) * (3.14159265358979323846 / 360.0);
    const double hz = static_cast<double>(ez) * (3.14159265358979323846 / 360.0);
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qY · qX · qZ multiplied out.
    const double qw = cy * cx * cz + sy * sx * sz;
    const double qx = cy * sx * cz + sy * cx * sz;
    const double qy = sy * cx * cz - cy * sx * sz;
    const double qz = cy * cx * sz - sy * sx * cz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion n = normalized();
    const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    // Entries of R = Ry·Rx·Rz: m12 = -sin x, m02/m22 give y, m10/m11 give z.
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double rad2deg = 180.0 / 3.14159265358979323846;
    const double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, Y and Z turn about the same axis: put it all in Y.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {Wrap360(ax * rad2deg), Wrap360(ay * rad2deg), Wrap360(az * rad2deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const double half = static_cast<double>(angleDegrees) * (3.14159265358979323846 / 360.0);
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion n = normalized();
    const double cosHalf = std::clamp(static_cast<double>(n.w), -1.0, 1.0);
    angleDegrees = static_cast<float>(2.0 * std::acos(cosHalf) * (180.0 / 3.14159265358979323846));
    const double s = std::sqrt(1.0 - cosHalf * cosHalf);
    if (s < 1e-6) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(n.x / s), static_cast<float>(n.y / s), static_cast<float>(n.z / s));
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    // The basis in double precision, each axis normalised with one division: a step turns every planet's
    // shine toward its star with this, and a chain of single-precision divisions made it the dearest call.
    const float m = forward.magnitude();
    if (!(m > 1e-5f)) return identity();
    const double inv = 1.0 / m;
    const double fx = forward.x * inv, fy = forward.y * inv, fz = forward.z * inv;
    double rx = up.y * fz - up.z * fy, ry = up.z * fx - up.x * fz, rz = up.x * fy - up.y * fx;
    const double r2 = rx * rx + ry * ry + rz * rz;
    if (r2 < 1e-12) {
        // Forward along up leaves the roll undefined: take the shortest turn from +Z, as a pitch from level would.
        return FromToRotation(Vector3::forward(), forward.normalized());
    }
    const double invR = 1.0 / std::sqrt(r2);
    rx *= invR;
    ry *= invR;
    rz *= invR;
    const double ux = fy * rz - fz * ry, uy = fz * rx - fx * rz, uz = fx * ry - fy * rx;
    return FromBasis({rx, ux, fx, ry, uy, fy, rz, uz, fz});
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about an axis perpendicular to `from`, about world up when possible.
        Vector3 axis = Vector3::Cross(a, Vector3::up());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::right());
        axis = Vector3::Cross(axis, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::up();
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    double d = Dot(a, b);
    // q and -q are the same rotation; take the short way round.
    if (d < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    const Quaternion r(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                       static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w));
    return r.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Quaternion(u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z, u * a.w + v * b.w).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) return 0.0f;
    return static_cast<float>(2.0 * std::acos(static_cast<double>(d)) * (180.0 / 3.14159265358979323846));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const double m = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                               static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
    if (m < 1e-12) return identity();
    return {static_cast<float>(q.x / m), static_cast<float>(q.y / m), static_cast<float>(q.z / m),
            static_cast<float>(q.w / m)};
}

}  // namespace vk

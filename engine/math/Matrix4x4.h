// Column-major 4x4 float matrices for transforms and projections; element (row, col) is m[col * 4 + row].
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace vk {

struct Matrix4x4 {
    // Column-major, so `m` can be handed to OpenGL without transposing.
    float m[16] = {0};

    constexpr Matrix4x4() = default;
    // Columns as four vectors.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    static constexpr Matrix4x4 identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }
    static constexpr Matrix4x4 zero() { return {}; }

    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    void SetColumn(int c, const Vector4& v) { m[c * 4] = v.x; m[c * 4 + 1] = v.y; m[c * 4 + 2] = v.z; m[c * 4 + 3] = v.w; }
    void SetRow(int r, const Vector4& v) { m[r] = v.x; m[4 + r] = v.y; m[8 + r] = v.z; m[12 + r] = v.w; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full transform with the homogeneous divide (for projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row (faster, for TRS matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    Matrix4x4 transpose() const;
    float determinant() const;
    // The zero matrix when singular; see TryInverse to tell.
    Matrix4x4 inverse() const;
    bool TryInverse(Matrix4x4& out) const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    bool isIdentity() const { return *this == identity(); }

    // Translation column, and rotation and scale read back from a TRS matrix (no shear).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Vector3 lossyScale() const;
    Quaternion rotation() const;

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // T · R · S: scale first, then rotate, then translate.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // OpenGL convention: view space looks down −Z (right-handed), clip z in [−w, w].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Same clip range for a view space that looks down +Z, as the scene's own left-handed axes do.
    static Matrix4x4 PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar);
    // OpenGL convention orthographic box (view space looks down −Z).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace vk

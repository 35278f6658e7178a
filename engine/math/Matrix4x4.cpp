// Matrix products, inverse and the transform and projection builders.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace vk {

// Implements 4x4 matrices for column vectors: products, point and direction transforms, inversion,
// and builders for transforms and projections. The array m is stored column by column, so m[12],
// m[13] and m[14] hold the translation. In a product the right-hand matrix acts first. Both
// determinant and TryInverse draw on the same Adjugate helper, and inverse wraps TryInverse. TRS
// starts from Rotate and edits its columns, while lossyScale and rotation read those columns back.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    // The comparison is exact, with no tolerance, so a matrix holding a NaN is not even equal to
    // itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // The divide by w is what makes projection matrices work here. A point with w = 0 has no
    // finite image and comes back as (0, 0, 0).
    const float w = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    // Leaves out the bottom row and the divide, so it matches MultiplyPoint only when that row is
    // (0, 0, 0, 1), as Translate, Rotate, Scale and TRS leave it. Use MultiplyPoint for
    // perspective matrices.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // The translation entries m[12] to m[14] are left out, because a direction does not change
    // when the origin moves. Scale still applies, so the length of the result can differ from that
    // of v.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
    return r;
}

namespace {

// Cofactor expansion in double: the adjugate and the determinant together.
double Adjugate(const float* a, double* inv) {
    // Casting the first factor makes each whole product run in double, which limits the loss when
    // nearly equal terms cancel. The results are already transposed cofactors in the same column
    // order as a, so dividing each by the determinant is all that remains for the inverse.
    inv[0] = static_cast<double>(a[5]) * a[10] * a[15] - static_cast<double>(a[5]) * a[11] * a[14] -
             static_cast<double>(a[9]) * a[6] * a[15] + static_cast<double>(a[9]) * a[7] * a[14] +
             static_cast<double>(a[13]) * a[6] * a[11] - static_cast<double>(a[13]) * a[7] * a[10];
    inv[4] = -static_cast<double>(a[4]) * a[10] * a[15] + static_cast<double>(a[4]) * a[11] * a[14] +
             static_cast<double>(a[8]) * a[6] * a[15] - static_cast<double>(a[8]) * a[7] * a[14] -
             static_cast<double>(a[12]) * a[6] * a[11] + static_cast<double>(a[12]) * a[7] * a[10];
    inv[8] = static_cast<double>(a[4]) * a[9] * a[15] - static_cast<double>(a[4]) * a[11] * a[13] -
             static_cast<double>(a[8]) * a[5] * a[15] + static_cast<double>(a[8]) * a[7] * a[13] +
             static_cast<double>(a[12]) * a[5] * a[11] - static_cast<double>(a[12]) * a[7] * a[9];
    inv[12] = -static_cast<double>(a[4]) * a[9] * a[14] + static_cast<double>(a[4]) * a[10] * a[13] +
              static_cast<double>(a[8]) * a[5] * a[14] - static_cast<double>(a[8]) * a[6] * a[13] -
              static_cast<double>(a[12]) * a[5] * a[10] + static_cast<double>(a[12]) * a[6] * a[9];
    inv[1] = -static_cast<double>(a[1]) * a[10] * a[15] + static_cast<double>(a[1]) * a[11] * a[14] +
             static_cast<double>(a[9]) * a[2] * a[15] - static_cast<double>(a[9]) * a[3] * a[14] -
             static_cast<double>(a[13]) * a[2] * a[11] + static_cast<double>(a[13]) * a[3] * a[10];
    inv[5] = static_cast<double>(a[0]) * a[10] * a[15] - static_cast<double>(a[0]) * a[11] * a[14] -
             static_cast<double>(a[8]) * a[2] * a[15] + static_cast<double>(a[8]) * a[3] * a[14] +
             static_cast<double>(a[12]) * a[2] * a[11] - static_cast<double>(a[12]) * a[3] * a[10];
    inv[9] = -static_cast<double>(a[0]) * a[9] * a[15] + static_cast<double>(a[0]) * a[11] * a[13] +
             static_cast<double>(a[8]) * a[1] * a[15] - static_cast<double>(a[8]) * a[3] * a[13] -
             static_cast<double>(a[12]) * a[1] * a[11] + static_cast<double>(a[12]) * a[3] * a[9];
    inv[13] = static_cast<double>(a[0]) * a[9] * a[14] - static_cast<double>(a[0]) * a[10] * a[13] -
              static_cast<double>(a[8]) * a[1] * a[14] + static_cast<double>(a[8]) * a[2] * a[13] +
              static_cast<double>(a[12]) * a[1] * a[10] - static_cast<double>(a[12]) * a[2] * a[9];
    inv[2] = static_cast<double>(a[1]) * a[6] * a[15] - static_cast<double>(a[1]) * a[7] * a[14] -
             static_cast<double>(a[5]) * a[2] * a[15] + static_cast<double>(a[5]) * a[3] * a[14] +
             static_cast<double>(a[13]) * a[2] * a[7] - static_cast<double>(a[13]) * a[3] * a[6];
    inv[6] = -static_cast<double>(a[0]) * a[6] * a[15] + static_cast<double>(a[0]) * a[7] * a[14] +
             static_cast<double>(a[4]) * a[2] * a[15] - static_cast<double>(a[4]) * a[3] * a[14] -
             static_cast<double>(a[12]) * a[2] * a[7] + static_cast<double>(a[12]) * a[3] * a[6];
    inv[10] = static_cast<double>(a[0]) * a[5] * a[15] - static_cast<double>(a[0]) * a[7] * a[13] -
              static_cast<double>(a[4]) * a[1] * a[15] + static_cast<double>(a[4]) * a[3] * a[13] +
              static_cast<double>(a[12]) * a[1] * a[7] - static_cast<double>(a[12]) * a[3] * a[5];
    inv[14] = -static_cast<double>(a[0]) * a[5] * a[14] + static_cast<double>(a[0]) * a[6] * a[13] +
              static_cast<double>(a[4]) * a[1] * a[14] - static_cast<double>(a[4]) * a[2] * a[13] -
              static_cast<double>(a[12]) * a[1] * a[6] + static_cast<double>(a[12]) * a[2] * a[5];
    inv[3] = -static_cast<double>(a[1]) * a[6] * a[11] + static_cast<double>(a[1]) * a[7] * a[10] +
             static_cast<double>(a[5]) * a[2] * a[11] - static_cast<double>(a[5]) * a[3] * a[10] -
             static_cast<double>(a[9]) * a[2] * a[7] + static_cast<double>(a[9]) * a[3] * a[6];
    inv[7] = static_cast<double>(a[0]) * a[6] * a[11] - static_cast<double>(a[0]) * a[7] * a[10] -
             static_cast<double>(a[4]) * a[2] * a[11] + static_cast<double>(a[4]) * a[3] * a[10] +
             static_cast<double>(a[8]) * a[2] * a[7] - static_cast<double>(a[8]) * a[3] * a[6];
    inv[11] = -static_cast<double>(a[0]) * a[5] * a[11] + static_cast<double>(a[0]) * a[7] * a[9] +
              static_cast<double>(a[4]) * a[1] * a[11] - static_cast<double>(a[4]) * a[3] * a[9] -
              static_cast<double>(a[8]) * a[1] * a[7] + static_cast<double>(a[8]) * a[3] * a[5];
    inv[15] = static_cast<double>(a[0]) * a[5] * a[10] - static_cast<double>(a[0]) * a[6] * a[9] -
              static_cast<double>(a[4]) * a[1] * a[10] + static_cast<double>(a[4]) * a[2] * a[9] +
              static_cast<double>(a[8]) * a[1] * a[6] - static_cast<double>(a[8]) * a[2] * a[5];
    // Multiplies the first row of the adjugate by the first column of a, which yields the
    // determinant. For a scale of (2, 3, 4), inv[0] is 3 * 4 * 1 = 12 and the sum is 2 * 12 = 24;
    // TryInverse then gets 12 / 24 = 0.5 for the first entry.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    double inv[16];
    const double det = Adjugate(m, inv);
    // Only an exact zero or a non-finite determinant is refused, so a nearly singular matrix still
    // inverts, with very large entries.
    if (det == 0.0 || !std::isfinite(det)) {
        out = zero();
        return false;
    }
    const double s = 1.0 / det;
    // The adjugate is complete in the local array before out is written, so out may be the very
    // matrix being inverted.
    for (int i = 0; i < 16; ++i) out.m[i] = static_cast<float>(inv[i] * s);
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    // The result flag is dropped: a matrix that cannot be inverted yields the zero matrix set by
    // TryInverse. Call TryInverse directly where the two cases must be told apart.
    TryInverse(r);
    return r;
}

Vector3 Matrix4x4::lossyScale() const {
    // TRS multiplies each rotation column by one scale factor, so the column lengths give the
    // factors back. Lengths carry no sign: a scale of -2 reads as 2.
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // The third column is where the matrix sends the z axis and the second where it sends the y
    // axis; they serve as the forward and up directions. The first column is not consulted, so a
    // mirrored x axis leaves no trace in the result.
    return Quaternion::LookRotation(GetColumn(2).xyz(), GetColumn(1).xyz());
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
    // The formulas below hold only for a unit quaternion; any other length would mix scale and
    // skew into the matrix.
    const Quaternion q = qIn.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    // A quarter turn about z has z = w = 0.7071, so r(0, 0) is 1 - 2 * 0.5 = 0 and r(1, 0) is 2 *
    // 0.5 = 1: the x axis lands on y.
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y - w * z);
    r(0, 2) = 2 * (x * z + w * y);
    r(1, 0) = 2 * (x * y + w * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z - w * x);
    r(2, 0) = 2 * (x * z - w * y);
    r(2, 1) = 2 * (y * z + w * x);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r = identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns equals multiplying by a scale matrix on the right, so points are scaled
    // first, then rotated, then moved, without two full products. With no rotation, scale 2 and
    // position (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // Only five entries are written from here on, so the projection depends on the
    // default-constructed matrix being zero everywhere else.
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Maps depth to -1 at the near plane and 1 at the far plane. With zNear 1 and zFar 3 the two
    // entries are -2 and -3: z = -1 gives -1 with w = 1, and z = -3 gives 3 with w = 3. The planes
    // must differ, and zNear must not be 0.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Sets w to -z, so the view looks down the negative z axis and points in front of it get a
    // positive w.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The z column has the opposite sign to Perspective because this view looks down positive z;
    // the depth range is still -1 to 1. With planes 1 and 3 the entries are 2 and -3, so z = 3
    // gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps the bottom row at (0, 0, 0, 1), so w stays 1 and size does not
    // shrink with distance.
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    // The offsets centre the box on the origin. With left 0 and right 800, x is scaled by 0.0025
    // and shifted by -1, so 400 lands on 0. Each pair of opposite bounds must differ, or these
    // divisions are by zero.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    // The view looks down negative z, as in Perspective: planes 1 and 3 give a scale of -1 and an
    // offset of -2, so z = -1 maps to -1 and z = -3 to 1.
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

}  // namespace vk

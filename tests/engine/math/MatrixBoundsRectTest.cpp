// Transform and projection matrices, axis-aligned boxes and screen rectangles.
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

using vk::Bounds;
using vk::Matrix4x4;
using vk::Quaternion;
using vk::Rect;
using vk::Vector2;
using vk::Vector3;
using vk::Vector4;
using vk::test::Near;
using vk::test::SameRotation;

// Checks transform and projection matrices, boxes and rectangles against independently computed
// points and edges. The matrix tests push points through a matrix and compare them with the same
// steps done by quaternion and vector operations, or with known positions in clip space. The box
// and rectangle tests concentrate on edges, where the two types differ: a box includes its faces,
// while a rectangle leaves out its maximum edges.
TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 pos(1, 2, 3), scale(2, 3, 0.5f);
    // The scale is uneven and the rotation uses three axes, so applying the steps in a different
    // order would give a different point.
    const Quaternion rot = Quaternion::Euler(10, 70, -20);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p(0.5f, -1, 2);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), pos + rot * Vector3::Scale(scale, p)));
    // Directions ignore the translation, so pos is absent from the expected value.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
    // Column-major storage: the translation is in m[12..14].
    EXPECT_EQ(m.m[12], 1.0f);
    // Access by call operator is row then column, so (1, 3) is the Y translation, the same element
    // as m[13].
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_TRUE(Near(m.lossyScale(), scale));
    EXPECT_TRUE(SameRotation(m.rotation(), rot));
    EXPECT_TRUE(Near(m.GetPosition(), pos));
}

TEST(Matrix4x4, ProductComposesRightToLeftAndInverseUndoes) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(30, 0, 0), {2, 2, 2});
    const Vector3 p(1, 2, 3);
    // The right-hand matrix acts first: b moves the point, then a moves that result.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    const Matrix4x4 ab = a * b;
    const Matrix4x4 id = ab * ab.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Matrix4x4::identity().m[i], 1e-5f) << i;
    EXPECT_TRUE(Near(ab.inverse().MultiplyPoint(ab.MultiplyPoint(p)), p, 1e-4f));
    Matrix4x4 out;
    // A zero scale on Y flattens space and cannot be undone. TryInverse reports this by returning
    // false, with the output equal to the zero matrix.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).TryInverse(out));
    EXPECT_EQ(out, Matrix4x4::zero());
    // Rotation and translation leave volume alone, so the determinant is the product of the
    // scales, 2·2·2 = 8.
    EXPECT_NEAR(b.determinant(), 8.0f, 1e-4f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheClipRange) {
    const float n = 0.3f, f = 1000.0f;
    struct Case { Matrix4x4 proj; float forwardSign; };
    // The two projections look in opposite directions: Perspective sees points on -Z and
    // PerspectiveLH sees points on +Z. The sign lets one set of checks serve both.
    const Case cases[] = {{Matrix4x4::Perspective(60, 1.5f, n, f), -1}, {Matrix4x4::PerspectiveLH(60, 1.5f, n, f), 1}};
    for (const Case& k : cases) {
        EXPECT_NEAR(k.proj.MultiplyPoint({0, 0, k.forwardSign * n}).z, -1.0f, 1e-5f);
        EXPECT_NEAR(k.proj.MultiplyPoint({0, 0, k.forwardSign * f}).z, 1.0f, 1e-4f);
        // A point on the top edge of the 60° view at distance d sits at y = d·tan 30°.
        const float d = 10, top = d * std::tan(30.0f * vk::Mathf::Deg2Rad);
        EXPECT_NEAR(k.proj.MultiplyPoint({0, top, k.forwardSign * d}).y, 1.0f, 1e-5f);
        // The half-width of the view is the half-height times the aspect ratio 1.5.
        EXPECT_NEAR(k.proj.MultiplyPoint({top * 1.5f, 0, k.forwardSign * d}).x, 1.0f, 1e-5f);
        // Before the divide, w holds the distance in front of the camera, positive for both
        // conventions.
        const Vector4 clip = k.proj * Vector4(0, 0, k.forwardSign * d, 1);
        EXPECT_NEAR(clip.w, d, 1e-5f);
    }
    // The orthographic view also looks along -Z, so its near plane at 0.1 is z = -0.1. The tested
    // point is the right, bottom, near corner.
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, -1, -0.1f}), {1, -1, -1}));
}

TEST(Bounds, SizeMinMaxAndEncapsulate) {
    // The constructor takes the centre and the full size, while the stored extents are half of
    // that.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // Each axis grows on its own: x extends the minimum to -1, z extends the maximum to 10, and y
    // = 1 already lies inside 0 to 4.
    b.Encapsulate(Vector3(-1, 1, 10));
    EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 10));
    // Growing from a zero-size box at a point, as a shell's bounds are gathered.
    Bounds shell(Vector3(5, 0, 0), Vector3::zero());
    // The added box spans y from 0 to 2 and already touches the starting point, so the result is
    // exactly that box.
    shell.Encapsulate(Bounds({5, 1, 0}, {1, 2, 1}));
    EXPECT_EQ(shell.min(), Vector3(4.5f, 0, -0.5f));
    EXPECT_EQ(shell.max(), Vector3(5.5f, 2, 0.5f));
    EXPECT_EQ(shell.size(), Vector3(1, 2, 1));
}

TEST(Bounds, ContainsAndIntersectsIncludeTheFaces) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    struct Case { Vector3 p; bool inside; };
    const Case cases[] = {{{0, 0, 0}, true}, {{1, 1, 1}, true}, {{1.001f, 0, 0}, false}, {{0, -1, 0}, true}};
    for (const Case& k : cases) EXPECT_EQ(b.Contains(k.p), k.inside) << k.p.x << "," << k.p.y;
    // Centres 2 apart with half-sizes of 1 share the face x = 1, which counts as contact. At 2.1 a
    // gap of 0.1 remains.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
    // The point is clamped on each axis separately, and y = 0 is already in range.
    EXPECT_EQ(b.ClosestPoint({5, 0, -5}), Vector3(1, 0, -1));
}

TEST(Rect, EdgesAndHalfOpenContains) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two adjoining rectangles falls in one of them, not both.
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({110, 30}));
    EXPECT_FALSE(r.Contains({50, 70}));
    EXPECT_TRUE(r.Overlaps(Rect(109, 69, 5, 5)));
    // Sharing an edge is not an overlap, unlike touching boxes above.
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));
    Rect m = r;
    // Moving the left edge keeps the right edge at 110, so the width grows from 100 to 110.
    m.SetXMin(0);
    EXPECT_EQ(m.width, 110.0f);
    EXPECT_EQ(m.xMax(), 110.0f);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

// Universe vectors: arithmetic, the zero rules, stepping and the explicit bridge to scene vectors.
#include <gtest/gtest.h>

#include <cmath>

#include "src/shared/Vec3d.h"

TEST(Vec3d, ArithmeticAndLengths) {
    const Vec3d a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vec3d(5, -3, 9));
    EXPECT_EQ(a - b, Vec3d(-3, 7, -3));
    EXPECT_EQ(-a, Vec3d(-1, -2, -3));
    EXPECT_EQ(a * 2.0, Vec3d(2, 4, 6));
    EXPECT_EQ(2.0 * a, Vec3d(2, 4, 6));
    EXPECT_EQ(b / 2.0, Vec3d(2, -2.5, 3));
    EXPECT_EQ(Vec3d(2, 3, 6).magnitude(), 7.0);
    EXPECT_EQ(Vec3d(2, 3, 6).sqrMagnitude(), 49.0);
    EXPECT_EQ(Vec3d::Distance(a, a + Vec3d(0, 3, 4)), 5.0);
    EXPECT_EQ(Vec3d::SqrDistance(a, a + Vec3d(0, 3, 4)), 25.0);
    EXPECT_EQ(Vec3d::Dot(a, b), 12.0);
    EXPECT_EQ(Vec3d::Cross({1, 0, 0}, {0, 1, 0}), Vec3d(0, 0, 1));
    EXPECT_EQ(Vec3d::Scale(a, b), Vec3d(4, -10, 18));
    EXPECT_EQ(Vec3d::up(), Vec3d(0, 1, 0));
    EXPECT_EQ(Vec3d::one(), Vec3d(1, 1, 1));
    EXPECT_EQ(Vec3d::zero(), Vec3d());
}

TEST(Vec3d, HoldsUniverseScalesThatFloatsCannot) {
    // 1 AU plus one metre: the metre survives in double and is lost in single precision.
    const Vec3d p(149597870700.0 + 1.0, 0, 0);
    // Near 1.5e11 neighbouring doubles lie about 0.00003 apart, so the extra metre is kept
    // exactly. Neighbouring floats there lie 16384 apart, so narrowing gives the same float with
    // or without the metre.
    EXPECT_EQ(p.x - 149597870700.0, 1.0);
    EXPECT_EQ(p.ToVector3().x, static_cast<float>(149597870700.0));
}

TEST(Vec3d, NormalizedAndAngleZeroRules) {
    // A length of 1e-5 counts as zero and gives the zero vector, while 4e-5 still gives a unit
    // vector, so the cut-off lies between the two.
    EXPECT_EQ(Vec3d(1e-5, 0, 0).normalized(), Vec3d::zero());
    EXPECT_EQ(Vec3d(0, 0, 4e-5).normalized(), Vec3d(0, 0, 1));
    EXPECT_EQ(Vec3d(0, 3e12, 4e12).normalized(), Vec3d(0, 0.6, 0.8));
    struct Case { Vec3d a, b; double degrees; };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 90},
        {{1, 1, 0}, {2, 0, 0}, 45},
        {{1e11, 0, 0}, {-3e11, 0, 0}, 180},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1e-8, 0, 0}, {0, 1e-8, 0}, 0},
        {{1e-7, 0, 0}, {0, 1e-7, 0}, 90},
    };
    // The last two cases are both perpendicular pairs, yet lengths of 1e-8 read as 0 degrees and
    // lengths of 1e-7 as 90. A zero vector also reads as 0, not NaN.
    for (const Case& k : cases) EXPECT_NEAR(Vec3d::Angle(k.a, k.b), k.degrees, 1e-9) << k.a.x;
}

TEST(Vec3d, ClampAndMoveTowards) {
    // Length 50 is cut to 5 by scaling each axis by 0.1. The next vector, of length 5, is under
    // its limit of 10 and stays as it is.
    EXPECT_EQ(Vec3d::ClampMagnitude({0, 30, 40}, 5), Vec3d(0, 3, 4));
    EXPECT_EQ(Vec3d::ClampMagnitude({0, 3, 4}, 10), Vec3d(0, 3, 4));
    EXPECT_EQ(Vec3d::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), Vec3d(0, 0, 4));
    EXPECT_EQ(Vec3d::MoveTowards({0, 0, 0}, {0, 0, 10}, 40), Vec3d(0, 0, 10));
    // Start and target coincide, so dividing by the distance between them would be 0/0. The target
    // has to come back instead.
    EXPECT_EQ(Vec3d::MoveTowards({1, 1, 1}, {1, 1, 1}, 1), Vec3d(1, 1, 1));
}

TEST(Vec3d, ExplicitConversionsToAndFromSceneVectors) {
    const vk::Vector3 v(0.1f, -2.5f, 3e10f);
    const Vec3d wide(v);
    EXPECT_EQ(wide.x, static_cast<double>(0.1f));
    EXPECT_EQ(wide.ToVector3(), v);
    EXPECT_EQ(static_cast<vk::Vector3>(Vec3d(0.1, 0, 0)).x, 0.1f);
    // is_convertible_v looks at implicit conversions alone, so dropping explicit on either side
    // stops the build here.
    static_assert(!std::is_convertible_v<vk::Vector3, Vec3d>, "widening must be explicit");
    static_assert(!std::is_convertible_v<Vec3d, vk::Vector3>, "narrowing must be explicit");
}

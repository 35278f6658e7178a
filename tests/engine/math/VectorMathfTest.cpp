// Vector helpers and scalar helpers: the zero rules, approximate equality and the smoothing spring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestUtil.h"

using vk::Mathf;
using vk::Vector2;
using vk::Vector3;
using vk::test::Near;

// Checks vector and scalar helpers at the points where their rules change: near-zero lengths,
// clamped steps, wrapped angles and approximate equality. The SmoothDamp tests compare single
// steps with the formula worked by hand, then run many steps to check that the value settles
// without passing its target. Velocity is passed by reference and carries over between steps, so a
// test that starts a fresh case sets it first.
TEST(Vector3, AngleIsZeroOnlyWhenTheProductOfLengthsIsTiny) {
    struct Case { Vector3 a, b; float degrees; };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-2, 0, 0}, 180},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},
        // sqrt(|a|²|b|²) = 1e-16: below the 1e-15 threshold.
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
        // 1e-14: each vector is below the normalise threshold, yet the angle is still measured.
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},
    };
    for (const Case& k : cases) EXPECT_NEAR(Vector3::Angle(k.a, k.b), k.degrees, 1e-3f) << k.a.x << " " << k.b.y;
    // Angle has no sign, so a quarter turn clockwise also gives 90.
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90.0f, 1e-4f);
}

TEST(Vector3, NormalizedIsZeroAtOrBelowTheThreshold) {
    // A length equal to the threshold 1e-5 still counts as zero, while 2e-5 below is scaled up to
    // a full unit vector.
    EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
}

TEST(Vector3, SignedAngleIsPositiveClockwiseSeenFromAbove) {
    // Left-handed: turning from +Z toward +X about +Y is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    // The axis decides the sign: the same quarter turn the other way gives -90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
}

TEST(Vector3, ClampMoveProjectReflect) {
    // The length 5 is cut to 2, a factor of 0.4, which gives 1.2 and 1.6. A vector already under
    // the limit comes back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 0, 4}, 2), {1.2f, 0, 1.6f}));
    EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0, 0.4f}, 2), Vector3(0.3f, 0, 0.4f));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 10, 0}, 3), {0, 3, 0}));
    // The step of 3 exceeds the distance of 1, so the result is the target itself and not a point
    // beyond it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 1, 0}, 3), Vector3(0, 1, 0));
    // The vector projected onto need not have unit length: the dot product 15 over the squared
    // length 25, times 5, gives 3.
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    // Projecting onto a zero vector gives zero, so no division by its length of 0 shows in the
    // result.
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    // Direction and length are blended apart: halfway between +X and +Z at 45 degrees, with a
    // length halfway between 1 and 3.
    EXPECT_TRUE(Near(Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 0.5f), Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2.0f));
    // Opposite directions leave the plane of the turn open, so the check accepts any unit vector
    // perpendicular to both.
    const Vector3 half = Vector3::Slerp({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-5f);
}

TEST(Mathf, ApproximatelyUsesRelativeAndSubnormalTolerances) {
    struct Case { float a, b; bool equal; };
    // The tolerance grows with the values: at 1e6 a gap of 0.5 is 5e-7 of the value and passes,
    // while 2 is 2e-6 and fails. Next to zero a relative tolerance shrinks to nothing, so a small
    // fixed one takes over.
    const Case cases[] = {
        {1.0f, std::nextafter(1.0f, 2.0f), true},
        {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {0.0f, 1e-45f, true},   // within 8 subnormal steps
        {0.0f, 1e-43f, false},  // about 71 steps
        {-1.0f, 1.0f, false},
    };
    for (const Case& k : cases) EXPECT_EQ(Mathf::Approximately(k.a, k.b), k.equal) << k.a << " " << k.b;
}

TEST(Mathf, AngleWrapping) {
    // The shorter way from 350 to 10 runs through 360, so the difference is 20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Negative input wraps up into the range, where a plain remainder would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
}

// Hand-computed from the formula for smoothTime 1, dt 0.1: ω = 2, x = 0.2, e = 1/1.22108.
TEST(Mathf, SmoothDampMatchesHandComputedSteps) {
    // e is the decay factor 1 / (1 + x + 0.48x² + 0.235x³). For x = 0.2 the sum is 1 + 0.2 +
    // 0.0192 + 0.00188 = 1.22108.
    const double e = 1.0 / 1.22108;
    float v = 0;
    // Here change = 0 − 10 = -10 and temp = (0 − 2·10)·0.1 = -2, so the position is 10 + (-10 −
    // 2)·e. The new velocity is (0 + 2·2)·e.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1, 0.1f), 10 - 12 * e, 1e-5);
    EXPECT_NEAR(v, 4 * e, 1e-5);
    // maxSpeed 1 limits the change to 1·smoothTime: the step acts as if the target were 1 away.
    v = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1, 1, 0.1f), 1 - 1.2 * e, 1e-5);
    // With change limited to -1, temp is -0.2, which leaves a velocity of (0 + 2·0.2)·e.
    EXPECT_NEAR(v, 0.4 * e, 1e-5);
    // Carried velocity: change = -10, temp = (1 - 20)·0.1 = -1.9.
    v = 1;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1, 0.1f), 10 - 11.9 * e, 1e-5);
    EXPECT_NEAR(v, (1 + 3.8) * e, 1e-5);
}

TEST(Mathf, SmoothDampNeverOvershoots) {
    float v = 100;
    // A speed of 100 would carry the value far past a target 0.01 away. The result is set to the
    // target and the velocity to zero, so the next step does not shoot past it either.
    EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10, v, 1, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);
    // The same case mirrored, since the overshoot check has to work for motion in both directions.
    v = -100;
    EXPECT_EQ(Mathf::SmoothDamp(-9.99f, -10, v, 1, 0.1f), -10.0f);
    float x = 0;
    v = 0;
    for (int i = 0; i < 500; ++i) {
        // Both x and v feed the next step. The 500 steps cover 10 time units, over 33 times the
        // smoothing time of 0.3, which is ample for settling.
        x = Mathf::SmoothDamp(x, 5, v, 0.3f, 0.02f);
        ASSERT_LE(x, 5.0f);
    }
    EXPECT_NEAR(x, 5.0f, 1e-4f);
}

TEST(Vector3, SmoothDampMatchesScalarPerAxisAndStopsAtTarget) {
    const double e = 1.0 / 1.22108;
    Vector3 v;
    // An infinite speed limit leaves the step unrestricted, so motion along X alone must match the
    // scalar result above.
    const Vector3 r = Vector3::SmoothDamp({0, 0, 0}, {10, 0, 0}, v, 1, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(r.x, 10 - 12 * e, 1e-5);
    EXPECT_NEAR(v.x, 4 * e, 1e-5);
    v = {100, 0, 0};
    EXPECT_EQ(Vector3::SmoothDamp({9.99f, 0, 0}, {10, 0, 0}, v, 1, Mathf::Infinity, 0.1f), Vector3(10, 0, 0));
    // Landing on the target also clears the whole velocity vector.
    EXPECT_EQ(v, Vector3::zero());
}

// Rotation conventions: axis senses, Euler order and read-back, look and from-to rotations, interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

using vk::Mathf;
using vk::Quaternion;
using vk::Vector3;
using vk::test::Near;
using vk::test::SameRotation;

// Pins down the rotation conventions by turning known vectors and comparing where they land.
// Rotations are compared through SameRotation where sign or Euler angles may differ for the same
// turn, and through Near where a rotated vector or a set of angles is expected. Later tests build
// on the axis senses and the Euler order fixed by the first ones, so a change of convention shows
// up in several tests at once.
TEST(Quaternion, SingleAxisRotationsFollowTheStandardMatrices) {
    const float s = std::sin(30.0f * Mathf::Deg2Rad), c = std::cos(30.0f * Mathf::Deg2Rad);
    struct Case { Quaternion q; Vector3 in, out; };
    // With +Z forward and +Y up, positive pitch lowers the nose, positive yaw turns forward toward
    // +X, and positive roll tips up toward -X. For 30° of pitch, forward becomes about (0, -0.5,
    // 0.866).
    const Case cases[] = {
        {Quaternion::Euler(30, 0, 0), Vector3::forward(), {0, -s, c}},
        {Quaternion::Euler(0, 30, 0), Vector3::forward(), {s, 0, c}},
        {Quaternion::Euler(0, 0, 30), Vector3::up(), {-s, c, 0}},
        {Quaternion::AngleAxis(30, Vector3::right()), Vector3::forward(), {0, -s, c}},
        {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
    };
    for (const Case& k : cases) EXPECT_TRUE(Near(k.q * k.in, k.out));
}

TEST(Quaternion, EulerAppliesZThenXThenYAboutFixedAxes) {
    const float ex = 25, ey = -70, ez = 140;
    const Quaternion q = Quaternion::Euler(ex, ey, ez);
    // In a quaternion product the rightmost factor acts first, so Z is written last.
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, ey, 0) * Quaternion::Euler(ex, 0, 0) * Quaternion::Euler(0, 0, ez)));
    const Vector3 v(0.3f, -0.5f, 0.8f);
    // The same order again, applied to a vector one turn at a time about the world axes, so it
    // does not rely on the quaternion product being right.
    const Vector3 stepwise = Quaternion::AngleAxis(ey, Vector3::up()) *
                             (Quaternion::AngleAxis(ex, Vector3::right()) * (Quaternion::AngleAxis(ez, Vector3::forward()) * v));
    EXPECT_TRUE(Near(q * v, stepwise));
}

TEST(Quaternion, GlobeEulerMapsLatitudeAndLongitudeToADirection) {
    const float places[][2] = {{0, 0}, {51.5f, -0.12f}, {-33.9f, 151.2f}, {89, 45}, {-60, -170}, {10, 90}};
    for (const auto& p : places) {
        const float lat = p[0] * Mathf::Deg2Rad, lon = p[1] * Mathf::Deg2Rad;
        // Latitude 0, longitude 0 points along +Z, the north pole along +Y, and longitude 90 along
        // -X.
        const Vector3 expected(-std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        // Both angles are negated because positive pitch looks down and positive yaw turns toward
        // +X, opposite to growing latitude and longitude here. For latitude 10, longitude 90 the
        // result is about (-0.985, 0.174, 0).
        EXPECT_TRUE(Near(Quaternion::Euler(-p[0], -p[1], 0) * Vector3::forward(), expected)) << p[0] << ", " << p[1];
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 in, out; };
    // Angles are wrapped into one turn, such as -30 to 330 and 400 to 40, and a full 360 reads
    // back as 0.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 400, -10}, {330, 40, 350}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        // Pitch past the vertical comes back as the equivalent pitch below 90 with yaw and roll turned round.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& k : cases) {
        const Vector3 e = Quaternion::Euler(k.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open. The comparison below does not treat 359.999 and 0 as close,
            // so a tiny negative angle wrapped upward would fail for the zero cases.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(Near(e, k.out, 1e-3f)) << k.in.x << ", " << k.in.y << ", " << k.in.z;
    }
}

TEST(Quaternion, EulerAnglesRoundTripIncludingStraightUpAndDown) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so different triples
    // describe one rotation. The pitch of 89.9 lies just short of that, and 200 must come back in
    // a different form.
    const Vector3 angles[] = {{90, 30, 20}, {-90, 10, 50}, {45, 300, 170}, {89.9f, 12, 3}, {200, 100, 5}};
    for (const Vector3& a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        // Rotations are compared, not the angles, with a tolerance wider than the default of 0.01
        // degrees.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f)) << a.x << ", " << a.y << ", " << a.z;
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
    struct Case { Vector3 forward, up; };
    // Forward need not have unit length, and up need not be perpendicular to it. The lengths here
    // run from below 1 to over 2e8.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -3}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}}, {{0.2f, -0.9f, 0.1f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
        {{3e7f, -1e6f, 2e8f}, {0, 1, 0}},  // a scaled-space distance
    };
    for (const Case& k : cases) {
        const Quaternion q = Quaternion::LookRotation(k.forward, k.up);
        const Vector3 f = k.forward.normalized();
        // Forward must be met exactly. The up vector is a hint that settles the remaining roll, as
        // the next two checks show.
        EXPECT_TRUE(Near(q * Vector3::forward(), f));
        // +X is up × forward (left-handed), so +Y is the part of `up` perpendicular to forward.
        EXPECT_TRUE(Near(q * Vector3::right(), Vector3::Cross(k.up, f).normalized()));
        EXPECT_TRUE(Near(q * Vector3::up(), Vector3::ProjectOnPlane(k.up, f).normalized()));
    }
}

TEST(Quaternion, LookRotationEdgeCases) {
    // A zero vector gives no direction to look in, so the result is no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Straight along up: the pitch-from-level result, so a camera looking up has its top toward -Z.
    const Quaternion up = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(Near(up * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(Near(up * Vector3::up(), Vector3::back()));
    const Quaternion down = Quaternion::LookRotation({0, -2, 0}, Vector3::up());
    EXPECT_TRUE(Near(down * Vector3::forward(), Vector3::down()));
    // Looking straight down is the mirror case: the top of the view points toward +Z.
    EXPECT_TRUE(Near(down * Vector3::up(), Vector3::forward()));
    // A few millionths off up: the top leans away from the tilt as it does further off, not flipped over.
    const Quaternion nearUp = Quaternion::LookRotation({3e-6f, 1, 0}, Vector3::up());
    EXPECT_TRUE(Near(nearUp * Vector3::forward(), Vector3::up()));
    // The tilt of 3e-6 toward +X is smaller than the comparison tolerance, but it still decides
    // the roll: the part of up perpendicular to forward points to -X. Treating this input as
    // exactly vertical would give -Z instead.
    EXPECT_TRUE(Near(nearUp * Vector3::up(), Vector3::left()));
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
    struct Case { Vector3 from, to; };
    // The list includes parallel vectors of different length, which need no turn, and three
    // opposite pairs. For those the cross product is zero, so it cannot supply an axis and some
    // perpendicular one has to be used.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 2}, {0, 0, 5}},
        {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& k : cases) {
        const Quaternion q = Quaternion::FromToRotation(k.from, k.to);
        EXPECT_TRUE(Near(q * k.from.normalized(), k.to.normalized())) << k.from.x << "," << k.from.y << "," << k.from.z;
        // The turn is no larger than the angle between the vectors, which rules out an added twist
        // about the target direction.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(k.from, k.to), 0.05f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, SlerpFollowsTheShortArcAndClampsT) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    // Slerp treats t = 2 as 1 and stops at b, while SlerpUnclamped carries on at the same rate to
    // 2·90 = 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up())));
    // -b is the same rotation; the path must still be the 45-degree midpoint, not the long way.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    // The end point may come out as b or -b, so it is compared as a rotation and not component by
    // component.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 1.0f), b));
}

TEST(Quaternion, AngleRotateTowardsAndAngleAxisReadBack) {
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), b), 90.0f, 1e-3f);
    // The last argument is the largest allowed turn in degrees: 30 of the 90 are covered. The
    // limit of 500 below exceeds what is left, so the result stops at the target.
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), b, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), b, 500), b));

    float angle;
    Vector3 axis;
    // An angle above 180 is read back as given, not as 90 degrees about the opposite axis.
    Quaternion::AngleAxis(270, Vector3::up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 270.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up()));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn has no axis of its own. Any unit vector is accepted, so a caller can still use the
    // axis without dividing by zero.
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(12, 250, -40);
    const Vector3 v(1, -2, 0.5f);
    // The inverse multiplies from the left, so it acts after q and brings the vector back.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

// Orbits on rails: elements to state, periodicity around the epoch, the scene's orbit plane, the line offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "src/universe/OrbitOnRails.h"
#include "src/universe/orbital/KeplerOrbit.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Checks the orbit mathematics first and its use in the universe second. Elements become a
// KeplerOrbit, whose SetMeanAnomaly solves for the eccentric anomaly and updates position and
// velocity; OrbitOnRails turns a date into a mean anomaly, applies the scene rotation and adds the
// barycenter's state. The world step then takes its velocity from the orbit and turns the drawn
// line. Elements go in as degrees but solved angles come out in radians, hence this factor.
constexpr double kDeg = KeplerOrbit::kPi / 180.0;

TEST(KeplerOrbit, ElementsGiveTheTextbookState) {
    // Circular orbit of radius a, at 90° of mean anomaly: a quarter turn from +X toward +Y.
    const double mu = 6.6743015e-11 * 6e24;
    // The arguments are eccentricity, semi-major axis, then mean anomaly, inclination, argument of
    // periapsis and ascending node in degrees, then the attractor's mass and the gravitational
    // constant.
    KeplerOrbit o = KeplerOrbit::FromElements(0, 7e6, 90, 0, 0, 0, 6e24, 6.6743015e-11);
    ASSERT_TRUE(o.IsValid());
    EXPECT_NEAR(o.Position.x, 0, 1e-6);
    EXPECT_NEAR(o.Position.y, 7e6, 1e-6);
    // On a circle the speed is √(μ/a), here about 7564, and a quarter turn on from +X it points
    // along -X.
    EXPECT_NEAR(o.Velocity.x, -std::sqrt(mu / 7e6), 1e-9);
    EXPECT_NEAR(o.Period, 2 * KeplerOrbit::kPi * std::sqrt(7e6 * 7e6 * 7e6 / mu), 1e-6);

    // Eccentric: periapsis and apoapsis distances along the periapsis direction.
    KeplerOrbit e = KeplerOrbit::FromElements(0.5, 1e7, 0, 30, 40, 50, 6e24, 6.6743015e-11);
    // Mean anomaly 0 is periapsis, at a (1 - e) = 0.5e7. The three tilting angles turn the orbit
    // but cannot change this distance.
    EXPECT_NEAR(e.Position.magnitude(), 0.5e7, 1e-6);
    // Unlike the mean anomaly given to FromElements, this one is in radians. Half a turn is
    // apoapsis, at a (1 + e) = 1.5e7.
    e.SetMeanAnomaly(KeplerOrbit::kPi);
    EXPECT_NEAR(e.Position.magnitude(), 1.5e7, 1e-6);
    EXPECT_NEAR(e.Inclination, 30 * kDeg, 1e-12);
    EXPECT_NEAR(e.AscendingNodeLongitude, 50 * kDeg, 1e-12);
    EXPECT_NEAR(e.ArgumentOfPeriapsis, 40 * kDeg, 1e-12);
    // Kepler's equation holds, and any anomaly is reduced into [0, 2π).
    e.SetMeanAnomaly(-1.0 + 4 * KeplerOrbit::kPi);
    // -1 + 4π loses one full turn and becomes 2π - 1, about 5.283.
    EXPECT_NEAR(e.MeanAnomaly, 2 * KeplerOrbit::kPi - 1.0, 1e-12);
    EXPECT_NEAR(e.EccentricAnomaly - 0.5 * std::sin(e.EccentricAnomaly), e.MeanAnomaly, 1e-12);
    EXPECT_GE(e.TrueAnomaly, 0.0);
    EXPECT_LT(e.TrueAnomaly, 2 * KeplerOrbit::kPi);
}

TEST(KeplerOrbit, TrueAnomalyAndStateFromTheEccentricAnomaly) {
    const double G = 6.6743015e-11, M = 6e24, a = 1e7, mu = G * M;
    // Ellipse, e = 0.5 at E = π/2: tan(ν/2) = √3 gives ν = 120°, at a distance of a (1 - e cos E) = a.
    KeplerOrbit e = KeplerOrbit::FromElements(0.5, a, 0, 0, 0, 0, M, G);
    // Kepler's equation run backwards: E = π/2 has M = E - e sin E = π/2 - 0.5, so the solver must
    // return exactly the E that was chosen.
    e.SetMeanAnomaly(KeplerOrbit::kPi / 2 - 0.5);
    EXPECT_NEAR(e.EccentricAnomaly, KeplerOrbit::kPi / 2, 1e-12);
    EXPECT_NEAR(e.TrueAnomaly, 120 * kDeg, 1e-12);
    // With r = a this is a cos 120° = -5e6, and y is about 8.66e6.
    EXPECT_NEAR(e.Position.x, a * std::cos(120 * kDeg), 1e-3);
    EXPECT_NEAR(e.Position.y, a * std::sin(120 * kDeg), 1e-3);

    // Hyperbola, e = 1.5 at H = 1 (M = e sinh H - H): the state of the conic at its true anomaly,
    // r = p / (1 + e cos ν) along ν and v = √(μ/p) (-sin ν, e + cos ν), with p = a (e² - 1).
    const double ecc = 1.5, H = 1.0;
    KeplerOrbit h = KeplerOrbit::FromElements(ecc, a, 0, 0, 0, 0, M, G);
    h.SetMeanAnomaly(ecc * std::sinh(H) - H);
    // For a hyperbola the EccentricAnomaly field holds the hyperbolic anomaly H. The M passed in
    // was 1.5 sinh 1 - 1, about 0.763.
    EXPECT_NEAR(h.EccentricAnomaly, H, 1e-12);
    // Here cos ν is about -0.0328, so ν is close to 91.9 degrees, just past the quarter turn.
    const double nu = std::acos((ecc - std::cosh(H)) / (ecc * std::cosh(H) - 1));
    EXPECT_NEAR(h.TrueAnomaly, nu, 1e-12);
    // p is 1.25e7 and r about 1.315e7, which agrees with a (e cosh H - 1).
    const double p = a * (ecc * ecc - 1), r = p / (1 + ecc * std::cos(nu));
    EXPECT_NEAR(h.Position.x, r * std::cos(nu), 1e-3);
    EXPECT_NEAR(h.Position.y, r * std::sin(nu), 1e-3);
    EXPECT_NEAR(h.Position.z, 0, 1e-3);
    const double v = std::sqrt(mu / p);
    EXPECT_NEAR(h.Velocity.x, -v * std::sin(nu), 1e-6);
    EXPECT_NEAR(h.Velocity.y, v * (ecc + std::cos(nu)), 1e-6);
    // Before periapsis, the mirror image.
    h.SetMeanAnomaly(-(ecc * std::sinh(H) - H));
    // A hyperbola's true anomaly keeps its sign instead of being reduced into [0, 2π), because the
    // path is open and does not repeat.
    EXPECT_NEAR(h.TrueAnomaly, -nu, 1e-12);
    EXPECT_NEAR(h.Position.y, -r * std::sin(nu), 1e-3);
}

TEST(KeplerOrbit, ValidityAndInvalidOrbitsDoNotMove) {
    // A negative eccentricity or a zero mass makes an orbit invalid, while an eccentricity above 1
    // is a valid hyperbola.
    struct Case { double e, mass; bool valid; } cases[] = {{0.1, 1e24, true}, {-0.1, 1e24, false}, {0.1, 0, false},
                                                          {1.5, 1e24, true}};
    for (const Case& c : cases) {
        KeplerOrbit o = KeplerOrbit::FromElements(c.e, 1e7, 10, 0, 0, 0, c.mass, 6.6743015e-11);
        EXPECT_EQ(o.IsValid(), c.valid) << c.e << " " << c.mass;
        if (!c.valid) {
            const Vec3d before = o.Position;
            o.SetMeanAnomaly(2.0);
            // Compared exactly, since an invalid orbit must ignore the new anomaly rather than
            // recompute a nearby position.
            EXPECT_EQ(o.Position, before);
        }
    }
}

TEST(KeplerOrbit, NearParabolicOrbitsSolveAndAParabolaIsRejected) {
    // Just either side of e = 1, at anomalies from tiny to large: a finite state that satisfies Kepler.
    for (double e : {0.9999999, 1.0000001, 1.000001, 1.001, 1.5, 30.0}) {
        KeplerOrbit o = KeplerOrbit::FromElements(e, 1e7, 0, 0, 0, 0, 6e24, 6.6743015e-11);
        ASSERT_TRUE(o.IsValid()) << e;
        // Small anomalies are hard near e = 1. At e = 1.0000001 the slope e cosh H - 1 is only
        // 1e-7 at H = 0, so a plain Newton step from there for M = 1e-3 would jump to H = 1e4,
        // where sinh overflows a double.
        for (double m : {0.0, 1e-12, 1e-8, 1e-3, -1e-3, 0.5, -2.0, 40.0, -1e4, 1e8}) {
            o.SetMeanAnomaly(m);
            const double H = o.EccentricAnomaly;
            EXPECT_TRUE(std::isfinite(H) && std::isfinite(o.TrueAnomaly)) << "e=" << e << " M=" << m;
            EXPECT_TRUE(std::isfinite(o.Position.x) && std::isfinite(o.Velocity.x)) << "e=" << e << " M=" << m;
            // An ellipse reduces the anomaly, so -2 is solved as about 4.283 and the residual must
            // use the stored value. A hyperbola does not reduce it, so the input itself is used.
            const double residual = e < 1 ? H - e * std::sin(H) - o.MeanAnomaly : e * std::sinh(H) - H - m;
            // The tolerance is absolute up to |M| = 1 and relative beyond, so M = 1e8 allows 1e-4.
            EXPECT_LE(std::fabs(residual), 1e-12 * std::max(1.0, std::fabs(m))) << "e=" << e << " M=" << m;
        }
    }
    KeplerOrbit parabola = KeplerOrbit::FromElements(1.0, 1e7, 0.05, 0, 0, 0, 6e24, 6.6743015e-11);
    EXPECT_FALSE(parabola.IsValid());
    parabola.SetMeanAnomaly(0.001);
    // At e = 1 the value a (1 - e²) is zero and gives no usable conic, so the position stays at
    // zero even after an anomaly is set.
    EXPECT_EQ(parabola.Position, Vec3d::zero());
}

TEST(KeplerOrbit, RotationKeepsTheMotionAndRecomputesElements) {
    KeplerOrbit o = KeplerOrbit::FromElements(0.3, 2e7, 75, 10, 20, 30, 6e24, 6.6743015e-11);
    const Vec3d p = o.Position;
    const double m = o.MeanAnomaly;
    // A quarter turn about X takes (x, y, z) to (x, -z, y), which the next three checks spell out.
    o.Rotate(vk::Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(o.Position.x, p.x, 1e-6);
    EXPECT_NEAR(o.Position.y, -p.z, 1e-6);
    EXPECT_NEAR(o.Position.z, p.y, 1e-6);
    // Turning the orbit changes neither its shape nor the body's progress along it. The elements
    // are worked out again after the turn, so they match within rounding instead of exactly.
    EXPECT_NEAR(o.MeanAnomaly, m, 1e-9);
    EXPECT_NEAR(o.Eccentricity, 0.3, 1e-9);
    // Half a period later the body is at the far side of the rotated orbit.
    o.SetMeanAnomaly(KeplerOrbit::kPi);
    EXPECT_NEAR(o.Position.magnitude(), 2e7 * 1.3, 1e-3);
    // A position computed after the turn must still lie in the turned plane. This would fail if
    // Rotate changed only the current position and left the orbit's axes behind.
    EXPECT_NEAR(Vec3d::Dot(o.Position, o.OrbitNormal), 0, 1e-3);
}

TEST(KeplerOrbit, OrbitPointsAtEvenEccentricAnomalies) {
    KeplerOrbit o = KeplerOrbit::FromElements(0.2, 1e7, 0, 0, 0, 0, 6e24, 6.6743015e-11);
    const Vec3d origin(1, 2, 3);
    // Five points cover E = 0, π/2, π, 3π/2 and 2π, so the last repeats the first and closes the
    // line, and index 2 is apoapsis. The origin is added to each point.
    auto pts = o.GetOrbitPoints(5, origin, std::numeric_limits<double>::infinity());
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(Vec3d::Distance(pts[0], pts[4]), 0, 1e-6) << "first and last coincide";
    EXPECT_NEAR(pts[0].x - origin.x, 1e7 * 0.8, 1e-6);
    EXPECT_NEAR(pts[2].x - origin.x, -1e7 * 1.2, 1e-6);
}

TEST(KeplerSolution, WarmAndQuickSolutionsAgreeWithTheColdOne) {
    // A solution started from the last one (also across the wrap at 2π), or with the solver's own sine and
    // cosine, is the cold library solution but for rounding.
    struct Case { double e, m, previous; } cases[] = {
        {0.0, 1.0, 0.99},     {0.1, 3.0, 2.95},      {0.5, 0.001, 6.2821}, {0.5, 6.283, 0.0004},
        {0.79, 5.0, 5.0},     {0.3, 1.5707963, 1.5}, {0.95, 3.1, 3.05},   {0.6, 4.7123889, 4.7}};
    for (const Case& c : cases) {
        KeplerSolution cold;
        double sC = 0, cC = 0;
        // Solve returns E and writes its sine and cosine through the last two arguments, so the
        // caller need not compute them again.
        const double E = cold.Solve(c.e, c.m, sC, cC);
        EXPECT_NEAR(E - c.e * std::sin(E), c.m, 1e-15) << c.e << " " << c.m;
        EXPECT_NEAR(sC, std::sin(E), 1e-15);
        EXPECT_NEAR(cC, std::cos(E), 1e-15);
        for (bool quick : {false, true}) {
            KeplerSolution warm;
            double s = 0, co = 0;
            // This first call only leaves a previous solution to start from. In the case going
            // from 6.2821 to 0.001 that start is almost a whole turn away from the answer.
            warm.Solve(c.e, c.previous, s, co);
            const double W = quick ? warm.SolveQuick(c.e, c.m, s, co) : warm.Solve(c.e, c.m, s, co);
            // The tolerance grows with E because doubles are spaced further apart there, about
            // 9e-16 near 2π.
            EXPECT_NEAR(W, E, 1e-15 * std::max(1.0, E)) << c.e << " " << c.m << " quick " << quick;
            EXPECT_NEAR(s, sC, 1e-15) << c.e << " " << c.m << " quick " << quick;
            EXPECT_NEAR(co, cC, 1e-15) << c.e << " " << c.m << " quick " << quick;
        }
    }
}

// A body on an orbit around a fixed barycenter at the origin.
struct OrbitFixture {
    UniverseTestWorld u;
    AstroBodyData* centreData = AstroCatalogue::Create<AstroBodyData>("Orbit Centre");
    OrbitData* data = AstroCatalogue::Create<OrbitData>("Orbit Data");
    AstroBody* centre;
    AstroBody* body;
    OrbitOnRails* orbit;

    OrbitFixture(double ec, double in, double ma) {
        centre = u.AddBody("Centre", AstroKind::Star, {0, 0, 0});
        // The orbit names its barycenter by data, so the centre must carry the same data for the
        // orbit to find it.
        centre->astroBodyData = centreData;
        data->orbitBarycenter = centreData;
        data->drawOrbit = false;
        data->JPLElementsData.EC = ec;
        data->JPLElementsData.IN = in;
        data->JPLElementsData.MA = ma;
        // This angle and the node below are the same for all tests using the fixture; those that
        // build an expected orbit by hand must pass the same 40 and 70.
        data->JPLElementsData.W = 40;
        data->JPLElementsData.OM = 70;
        // Given in astronomical units; the expected orbits use 1.2 × 1.496e11 metres.
        data->JPLElementsData.A = 1.2;
        // The expected orbits use the same float literal, so both sides carry the same rounding of
        // the mass.
        data->JPLElementsData.AttractorMass = 1.9885e30f;
        body = u.AddBody("Body", AstroKind::Planet, {0, 0, 0});
        orbit = body->gameObject()->AddComponent<OrbitOnRails>();
        orbit->orbitDataFile = data;
    }
    // Throws if there is no state, so it suits only tests whose barycenter is in the world.
    Vec3d At(const vk::DateTime& date) { return orbit->GetOrbitPosition(date).value().first; }
};

TEST(OrbitOnRails, EpochPlacesTheBodyAtItsMeanAnomaly) {
    OrbitFixture f(0.2, 5, 33);
    const Vec3d atEpoch = f.At(f.data->epoch.ToDateTime());
    KeplerOrbit expected = KeplerOrbit::FromElements(0.2, 1.2 * 1.496e11, 33, 5, 40, 70, 1.9885e30f, 6.6743015e-11);
    // The component turns its orbit by this quarter turn by default, so the hand-built orbit needs
    // it before the two can be compared.
    expected.Rotate(vk::Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(Vec3d::Distance(atEpoch, expected.Position), 0, 1e-3);
    // The starting anomaly is kept in radians: 33 degrees is about 0.576.
    EXPECT_DOUBLE_EQ(f.orbit->meanAnomalyZero, expected.MeanAnomaly);
}

TEST(OrbitOnRails, BackAtItsStartOnePeriodAfterAndBeforeTheEpoch) {
    OrbitFixture f(0.3, 12, 200);
    const vk::DateTime epoch = f.data->epoch.ToDateTime();
    const Vec3d start = f.At(epoch);
    const double period = f.orbit->orbit->Period;
    const Vec3d half = f.At(epoch.AddSeconds(period / 2));
    // A body that never moved would pass the return checks below, so this rules it out first.
    EXPECT_GT(Vec3d::Distance(half, start), 1e10) << "it does move";
    // Negative multiples reach dates before the epoch, where the time difference and the added
    // anomaly are negative.
    for (double k : {1.0, -1.0, 3.0, -2.0}) {
        const Vec3d back = f.At(epoch.AddSeconds(k * period));
        // Dates hold 100 ns ticks: a fraction of a tick at ~30 km/s is a few millimetres.
        EXPECT_NEAR(Vec3d::Distance(back, start), 0, 0.05) << k;
    }
}

TEST(OrbitOnRails, DefaultRotationPutsAnUninclinedOrbitInTheXZPlane) {
    OrbitFixture f(0.1, 0, 0);
    const vk::DateTime epoch = f.data->epoch.ToDateTime();
    // Eight samples over 350 days cover nearly three quarters of the period of about 480 days, so
    // flatness is not checked at one lucky point only.
    for (int i = 0; i < 8; ++i) {
        const auto state = f.orbit->GetOrbitPosition(epoch.AddDays(i * 50.0)).value();
        // The bound is relative: at a distance near 1.8e11 it allows about 180 metres out of the
        // plane.
        EXPECT_LT(std::fabs(state.first.y), 1e-9 * state.first.magnitude());
        EXPECT_LT(std::fabs(state.second.y), 1e-9 * state.second.magnitude());
        // The closest approach is 0.9 × 1.2 astronomical units, about 1.6e11, so the flat height
        // above does not come from a position near zero.
        EXPECT_GT(std::hypot(state.first.x, state.first.z), 1e11);
    }
}

TEST(OrbitOnRails, AbsoluteStateAddsTheBarycentersState) {
    OrbitFixture f(0.1, 3, 10);
    const vk::DateTime date = vk::DateTime(2010, 5, 5);
    // Taken before the centre is moved. ComputePositionAtDate answers relative to the barycenter,
    // while GetOrbitPosition adds the barycenter's current position and velocity.
    const auto relative = f.orbit->ComputePositionAtDate(date);
    f.centre->SetPosition({1e9, 2e9, 3e9});
    f.centre->SetVelocity({10, 20, 30});
    const auto absolute = f.orbit->GetOrbitPosition(date).value();
    EXPECT_NEAR(Vec3d::Distance(absolute.first, relative.first + Vec3d(1e9, 2e9, 3e9)), 0, 1e-3);
    EXPECT_NEAR(Vec3d::Distance(absolute.second, relative.second + Vec3d(10, 20, 30)), 0, 1e-9);
}

TEST(OrbitOnRails, MissingBarycenterGivesNoState) {
    OrbitFixture f(0.1, 3, 10);
    // This data belongs to no body in the world, so the result must be empty rather than a state
    // around the origin.
    f.data->orbitBarycenter = AstroCatalogue::Create<AstroBodyData>("Nowhere");
    EXPECT_FALSE(f.orbit->GetOrbitPosition(vk::DateTime(2010, 5, 5)).has_value());
}

TEST(OrbitRenderer, LineIsRewrittenOnlyWhenItsWholePointOffsetChanges) {
    OrbitFixture f(0.1, 3, 10);
    auto* go = vk::GameObject::Create("Line");
    auto* lineRenderer = go->AddComponent<vk::LineRenderer>();
    auto* line = go->AddComponent<OrbitRenderer>();
    line->positions.resize(OrbitOnRails::kOrbitPoints);
    // Each point's x is its own index, so the first x in the rewritten line tells how far it was
    // rotated.
    for (int i = 0; i < OrbitOnRails::kOrbitPoints; ++i) line->positions[i] = vk::Vector3(static_cast<float>(i), 0, 0);
    f.orbit->orbitRenderer = line;
    const vk::DateTime epoch = f.data->epoch.ToDateTime();
    f.orbit->ComputePositionAtDate(epoch);
    const int first = f.orbit->setAngle;
    // A marker that only a rewrite removes.
    const std::vector<vk::Vector3> marker(3, vk::Vector3(-1, -1, -1));
    lineRenderer->SetPositions(marker);
    // Ten minutes are about 1.4e-5 of the period, too little to change the whole-number offset.
    for (int s = 1; s <= 10; ++s) f.orbit->ComputePositionAtDate(epoch.AddSeconds(s * 60.0));
    ASSERT_EQ(f.orbit->setAngle, first) << "minutes move the line by less than a point";
    // The three marker points survive, which shows that the line was not written again even with
    // the same values.
    EXPECT_EQ(lineRenderer->positions(), marker);
    // Twenty days are about a twenty-fourth of a period, enough to move the offset and force a
    // rewrite.
    f.orbit->ComputePositionAtDate(epoch.AddDays(20));
    ASSERT_GT(f.orbit->setAngle, first);
    ASSERT_EQ(lineRenderer->positionCount(), OrbitOnRails::kOrbitPoints);
    // Rotating left by the offset brings the point with that index to the front, wrapped by the
    // number of points.
    EXPECT_EQ(lineRenderer->GetPosition(0).x, static_cast<float>(f.orbit->setAngle % OrbitOnRails::kOrbitPoints));
}

TEST(OrbitOnRails, TheUniverseStepFollowsTheOrbitAndItsLine) {
    // Steps of uneven length, through several periapsis passes of an eccentric orbit: each step gives the
    // orbit's velocity for the date (the position moves on by it) and turns the line to the orbit's angle.
    OrbitFixture f(0.6, 7, 300);
    // With the centre held at the origin and at rest, the orbit's relative velocity is also the
    // body's velocity in the universe.
    f.u.universe->keepAtOrigin = f.centre;
    auto* go = vk::GameObject::Create("Line");
    go->AddComponent<vk::LineRenderer>();
    auto* line = go->AddComponent<OrbitRenderer>();
    line->positions.resize(OrbitOnRails::kOrbitPoints);
    f.orbit->orbitRenderer = line;
    KeplerOrbit expected = KeplerOrbit::FromElements(0.6, 1.2 * 1.496e11, 300, 7, 40, 70, 1.9885e30f, 6.6743015e-11);
    expected.Rotate(vk::Quaternion::Euler(90, 0, 0));
    const vk::DateTime epoch = f.data->epoch.ToDateTime();
    const double dt = vk::Time::fixedDeltaTime();
    // One round of seven is about 1241 hours, so 400 steps span roughly six periods. The mix of
    // short and long jumps tests solutions started both near to and far from the previous one.
    const double hours[] = {0.01, 1, 7, 30, 200, 1000, 3};
    f.u.universe->gameDate = epoch;
    f.u.Step();
    for (int k = 0; k < 400; ++k) {
        f.u.universe->gameDate = f.u.universe->gameDate.AddHours(hours[k % 7]);
        const Vec3d before = f.body->Position();
        f.u.Step();
        const double t = (f.u.universe->gameDate - epoch).TotalSeconds();
        // Worked out from the total time since the epoch and not summed step by step, so errors
        // cannot build up over the loop.
        expected.SetMeanAnomaly(f.orbit->meanAnomalyZero + expected.MeanMotion * t);
        const Vec3d v = f.body->Velocity();
        ASSERT_NEAR(Vec3d::Distance(v, expected.Velocity), 0, 1e-9 * expected.Velocity.magnitude()) << k;
        // The step sets the new velocity first and then moves the body by it for one fixed
        // interval, while the date jumps by hours. The body therefore does not stay on the orbit's
        // path, and only its velocity is compared with the orbit.
        ASSERT_EQ(f.body->Position(), before + v * dt) << k;
        // The line's angle is cut toward zero to a whole number of points, the form in which
        // setAngle is stored.
        ASSERT_EQ(f.orbit->setAngle,
                  static_cast<int>(std::trunc(OrbitOnRails::LineAngle(expected.TrueAnomaly, expected.MeanAnomaly))))
            << k;
    }
    // Without its orbit the body keeps its velocity; a body that joins is stepped; one that goes is not.
    f.orbit->SetEnabled(false);
    const Vec3d v = f.body->Velocity();
    const Vec3d at = f.body->Position();
    // After 100 days the orbit would give a clearly different velocity, so an unchanged one shows
    // that the disabled orbit is ignored.
    f.u.universe->gameDate = f.u.universe->gameDate.AddDays(100);
    f.u.Step();
    EXPECT_EQ(f.body->Velocity(), v);
    EXPECT_EQ(f.body->Position(), at + v * dt);
    AstroBody* late = f.u.AddBody("Late", AstroKind::Moon, {5, 0, 0});
    late->SetVelocity({1, 0, 0});
    vk::Destroy(f.body->gameObject());
    f.u.Step();
    EXPECT_EQ(late->Position(), Vec3d(5, 0, 0) + Vec3d(1, 0, 0) * dt);
    // The body was added second, after the centre. Its slot is still in the list but reads as
    // empty, so a loop over bodies must check each entry.
    EXPECT_FALSE(f.u.universe->bodies[1]);
}

TEST(OrbitOnRails, AStepOfThousandsOfOrbitsGivesEachItsOwnMotion) {
    // Enough bodies for the step to share the solving with a worker: each still moves by its own orbit's
    // velocity for the date, and one whose orbit goes mid-list keeps its velocity.
    UniverseTestWorld u;
    AstroBodyData* centreData = AstroCatalogue::Create<AstroBodyData>("Many Centre");
    AstroBody* centre = u.AddBody("Centre", AstroKind::Star, {0, 0, 0});
    centre->astroBodyData = centreData;
    u.universe->keepAtOrigin = centre;
    constexpr int kBodies = 3000;
    std::vector<OrbitOnRails*> orbits;
    for (int i = 0; i < kBodies; ++i) {
        OrbitData* data = AstroCatalogue::Create<OrbitData>("Many Orbit " + std::to_string(i));
        data->orbitBarycenter = centreData;
        data->drawOrbit = false;
        // Eccentricity, tilt, starting anomaly and size vary on different cycles, so neighbours
        // have different orbits and a result written to the wrong body would show.
        data->JPLElementsData.EC = static_cast<float>(i % 8) * 0.1f;
        data->JPLElementsData.IN = static_cast<float>(i % 13);
        data->JPLElementsData.MA = static_cast<float>((i * 37) % 360);
        data->JPLElementsData.W = 40;
        data->JPLElementsData.OM = static_cast<float>((i * 11) % 360);
        data->JPLElementsData.A = 0.5f + 0.001f * static_cast<float>(i);
        data->JPLElementsData.AttractorMass = 1.9885e30f;
        AstroBody* body = u.AddBody("Many " + std::to_string(i), AstroKind::Planet, {0, 0, 0});
        orbits.push_back(body->gameObject()->AddComponent<OrbitOnRails>());
        orbits.back()->orbitDataFile = data;
    }
    const double dt = vk::Time::fixedDeltaTime();
    u.Step();
    AstroBody* dropped = orbits[2100]->astroBody.get();
    for (int k = 0; k < 6; ++k) {
        u.universe->gameDate = u.universe->gameDate.AddHours(5 + k);
        // Disabled only for the last step, after the orbit has taken part in earlier ones. At
        // index 2100 of 3000 there are live orbits on both sides, whose results must not shift by
        // one place.
        if (k == 5) orbits[2100]->SetEnabled(false);
        const Vec3d droppedVelocity = dropped->Velocity(), droppedAt = dropped->Position();
        std::vector<Vec3d> before;
        for (OrbitOnRails* o : orbits) before.push_back(o->astroBody->Position());
        u.Step();
        for (int i = 0; i < kBodies; ++i) {
            AstroBody* body = orbits[i]->astroBody.get();
            // Holds for the disabled body too, as it still moves by the velocity it kept.
            ASSERT_EQ(body->Position(), before[i] + body->Velocity() * dt) << k << " " << i;
            if (!orbits[i]->enabled()) continue;
            // The relative velocity is enough here, since the centre has none of its own to add.
            const Vec3d expected = orbits[i]->ComputePositionAtDate(u.universe->gameDate).second;
            ASSERT_NEAR(Vec3d::Distance(body->Velocity(), expected), 0, 1e-9 * expected.magnitude()) << k << " " << i;
        }
        if (k == 5) {
            EXPECT_EQ(dropped->Velocity(), droppedVelocity);
            EXPECT_EQ(dropped->Position(), droppedAt + droppedVelocity * dt);
        }
    }
}

TEST(OrbitRenderer, AddOffsetRotatesLeft) {
    const std::vector<vk::Vector3> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Output i is input (i + k) mod 4, so k = 1 starts at 1 and ends with 0. A negative offset
    // leaves the list as it is and does not rotate right.
    struct Case { int k; std::vector<float> firstXs; } cases[] = {
        {1, {1, 2, 3, 0}}, {2, {2, 3, 0, 1}}, {0, {0, 1, 2, 3}}, {-3, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        auto out = OrbitRenderer::AddOffset(p, c.k);
        ASSERT_EQ(out.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[i].x, c.firstXs[i]) << "k=" << c.k << " i=" << i;
    }
}

}  // namespace

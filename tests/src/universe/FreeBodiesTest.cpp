// Free bodies: the N-body forces and integration, the velocity meter's units and the relativistic factor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/universe/FreeBodyInstruments.h"
#include "src/universe/NBodyGravity.h"
#include "src/universe/Star.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

TEST(NBodyGravity, TwoBodiesPullEachOther) {
    UniverseTestWorld u;
    auto* a = u.AddBody("A", AstroKind::Planet, {0, 0, 0}, 1, 1e24);
    auto* b = u.AddBody("B", AstroKind::Planet, {1e7, 0, 0}, 1, 1e24);
    auto* ia = a->gameObject()->AddComponent<NBodyGravity>();
    // Only A gets an integrator. B has none and still pulls, so a body needs no component to act
    // as a source of gravity.
    a->nBodyGravity = ia;
    auto* resolver = vk::GameObject::Create("Resolver")->AddComponent<NBodyGravityResolver>();
    resolver->bodies = {a, b};
    // Disabled so that the resolver can't step on its own; the single call below is then the only
    // step that counts.
    resolver->SetEnabled(false);
    resolver->CalculateGravity2();
    // G·m1·m2/r² with both masses 1e24 and a distance of 1e7, which gives 6.673e23.
    const double f = 6.673000346735236e-11 * 1e48 / 1e14;
    EXPECT_NEAR(ia->netForceVector.x, f, f * 1e-12) << "toward the other body";
    EXPECT_NEAR(f, 6.673e23, 1e19);
    EXPECT_TRUE(ia->forceVectorList.empty());
    // One semi-implicit Euler step from rest.
    const double dt = 0.02f;
    EXPECT_NEAR(ia->velocityVector.x, f / 1e24 * dt, 1e-15);
    // The velocity is updated first and the position then uses the new value: 0.6673 · 0.02 =
    // 0.013346, times 0.02 again about 0.000267. Plain Euler would leave the position at 0.
    EXPECT_NEAR(ia->position.x, f / 1e24 * dt * dt, 1e-15);
    EXPECT_EQ(a->Position(), Vec3d::zero()) << "the universe position is not the integrator's";
}

TEST(NBodyGravity, NoForceKeepsTheVelocity) {
    UniverseTestWorld u;
    auto* a = u.AddBody("A", AstroKind::Planet, {0, 0, 0}, 1, 5);
    auto* ia = a->gameObject()->AddComponent<NBodyGravity>();
    ia->velocityVector = {1, 2, 3};
    for (int i = 0; i < 3; ++i) ia->UpdatePosition();
    EXPECT_EQ(ia->velocityVector, Vec3d(1, 2, 3));
    const double dt = 0.02f;
    // Three steps of 0.02 at a constant velocity of (1, 2, 3) lead to (0.06, 0.12, 0.18).
    EXPECT_NEAR(Vec3d::Distance(ia->position, Vec3d(1, 2, 3) * (3 * dt)), 0, 1e-12);
}

TEST(NBodyGravity, StartsOnTheStarSideOfItsParent) {
    UniverseTestWorld u;
    auto* star = u.AddBody<Star>("Star", AstroKind::Star, {0, 0, 0});
    u.universe->keepAtOrigin = star;
    u.universe->CheckStar(star);
    auto* planet = u.AddBody("Planet", AstroKind::Planet, {1e11, 0, 0}, 1e7);
    planet->SetVelocity({0, 0, 3e4});
    auto* probe = u.AddBody("Probe", AstroKind::Spaceship, {0, 0, 0});
    probe->parent = planet;
    auto* integrator = probe->gameObject()->AddComponent<NBodyGravity>();
    integrator->Start();
    // The probe's own position is ignored. It starts 1.5e7 from the planet's centre, 1.5 times the
    // diameter, on the side facing the star, and takes over the planet's velocity.
    EXPECT_EQ(integrator->position, Vec3d(1e11 - 1.5e7, 0, 0));
    EXPECT_EQ(integrator->velocityVector, Vec3d(0, 0, 3e4));
}

TEST(VelocityVector3d, FormatsInItsUnit) {
    UniverseTestWorld u;
    auto* meter = vk::GameObject::Create("Meter")->AddComponent<VelocityVector3d>();
    // The last two cases are exact ties, and they go to the even digit: 0.25 becomes 0.2 and 2.5
    // becomes 2. Rounding halves up would give 0.3 and 3.
    struct Case { VelocityVector3d::formats format; int decimals; double in, out; } cases[] = {
        {VelocityVector3d::formats::kilometersPerHour, 2, 1234.5678, 4444.44},
        {VelocityVector3d::formats::kilometersPerSecond, 3, 1234.5678, 1.235},
        {VelocityVector3d::formats::metersPerSecond, 1, 0.25, 0.2},
        {VelocityVector3d::formats::metersPerSecond, 0, 2.5, 2.0},
    };
    for (const Case& c : cases) {
        meter->format = c.format;
        meter->decimals = c.decimals;
        EXPECT_DOUBLE_EQ(meter->FormatVelocity(c.in), c.out) << c.in;
    }
}

TEST(LorentzFactor, MirroredAboutTheSpeedOfLight) {
    constexpr double c = 299792458;
    // Above c the factor is that of 2c - v, so 1.4c matches 0.6c with 1/√(1 - 0.36) = 1.25. From
    // 2c on it stays at 1.
    struct Case { double v, gamma; } cases[] = {{0, 1}, {0.6 * c, 1.25}, {1.4 * c, 1.25}, {2 * c, 1}, {3 * c, 1}};
    for (const Case& k : cases) EXPECT_NEAR(LorentzFactorCalculator::GetLorentzFactor(k.v), k.gamma, 1e-9) << k.v / c;
    EXPECT_EQ(LorentzFactorCalculator::GetLorentzFactor(c), std::numeric_limits<double>::infinity());
    // The clamped form replaces the infinity at exactly c by a large finite number and agrees with
    // the plain form at 0.6c.
    EXPECT_EQ(LorentzFactorCalculator::GetClampedLorentzFactor(c), 24982704.8333333);
    EXPECT_NEAR(LorentzFactorCalculator::GetClampedLorentzFactor(0.6 * c), 1.25, 1e-9);
}

TEST(LorentzFactor, CurveInPercentOfLightSpeed) {
    UniverseTestWorld u;
    auto* calc = vk::GameObject::Create("Calc")->AddComponent<LorentzFactorCalculator>();
    u.Step();
    const vk::AnimationCurve& g = calc->lorentzGraph;
    ASSERT_GE(g.length(), 1999);
    EXPECT_LE(g.length(), 2001);
    EXPECT_EQ(g[0].value, 1.0f);
    EXPECT_EQ(g[0].inTangent, 0.0f);
    EXPECT_EQ(g[g.length() - 1].outTangent, 0.0f);
    EXPECT_NEAR(g.Evaluate(60.0f), 1.25f, 1e-3);
    EXPECT_NEAR(g.Evaluate(140.0f), 1.25f, 1e-3);
    // Linear tangents: halfway between two keys is their average.
    const float mid = (g[10].time + g[11].time) / 2;
    EXPECT_NEAR(g.Evaluate(mid), (g[10].value + g[11].value) / 2, 1e-6);
    // The input is a fraction of light speed, unlike the graph's axis, where the same speed sits
    // at 60.
    calc->input = 0.6;
    calc->Calculate();
    EXPECT_EQ(calc->output.substr(0, 4), "1.25");
}

}  // namespace

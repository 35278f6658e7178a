// The universe manager: time scale, environment query, re-anchoring and the generation order.
#include <gtest/gtest.h>

#include <cmath>

#include "src/cameras/CameraManager.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/Star.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Exercises the manager on hand-made registries: time scale limits, the environment query,
// re-anchoring of the reference frame, generation from catalogue data, and the choice of current
// star. Bodies are placed through UniverseTestWorld, and Step runs whole frames where the physics
// step matters; the queries are called directly. Re-anchoring tests rely on keepAtOrigin being set
// and on the vessel having a local model, whose position reveals whether the frame jumped.
// Generation tests read the registry in order, because that order is part of what they check.
TEST(UniverseManager, TimeScaleClampsToThirtyTwoBits) {
    UniverseTestWorld u;
    // The bound is 2^32 itself in both directions, one more than an unsigned 32-bit integer can
    // hold, so the scale has to stay 64 bits wide.
    struct Case { int64_t in, out; } cases[] = {
        {10000000000LL, 4294967296LL}, {-10000000000LL, -4294967296LL}, {4294967296LL, 4294967296LL}, {7, 7}, {0, 0}};
    for (const Case& c : cases) {
        u.universe->SetTimeScale(c.in);
        EXPECT_EQ(u.universe->TimeScale(), c.out) << c.in;
    }
}

TEST(UniverseManager, ZeroTimeScaleMovesNothing) {
    UniverseTestWorld u;
    // At 5000 m the vessel is far past the re-anchoring threshold, so an unchanged reference below
    // shows that a zero scale stops re-anchoring as well as motion.
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {5000, 0, 0});
    vessel->localSpaceBody = vk::GameObject::Create("Vessel Model");
    auto* rock = u.AddBody("Rock", AstroKind::Moon, {1e6, 0, 0});
    rock->SetVelocity({10, 0, 0});
    u.universe->keepAtOrigin = vessel;
    u.universe->SetTimeScale(0);
    u.Step(3);
    EXPECT_EQ(rock->Position(), Vec3d(1e6, 0, 0));
    EXPECT_EQ(u.universe->referencePosition, Vec3d::zero());

    u.universe->SetTimeScale(1);
    u.Step();
    // The physics step is a float. Widening 0.02f matters, because a double 0.02 would differ by
    // about 4.5e-9 m here, more than this comparison tolerates.
    EXPECT_DOUBLE_EQ(rock->Position().x, 1e6 + 10 * static_cast<double>(0.02f));
    EXPECT_EQ(u.universe->referencePosition, Vec3d(5000, 0, 0));
}

// The worked example: 100 km above an Earth-like planet, nothing else in the registry.
TEST(UniverseManager, EnvironmentAboveEarthLikePlanet) {
    UniverseTestWorld u;
    // The planet's radius is 6371 km, so this height leaves an altitude of exactly 100 km.
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 6471000, 0});
    EXPECT_FALSE(u.universe->GetEnvironmentInfo(vessel).has_value()) << "only the vessel: no environment";

    auto* planet = u.AddBody("Planet", AstroKind::Planet, {0, 0, 0}, 12742000, 5.972e24);
    planet->atmosphericPressure = 101325;
    planet->temperature = 288;
    auto env = u.universe->GetEnvironmentInfo(vessel);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(env->astroBody.get(), planet);
    EXPECT_NEAR(env->altitude, 100000, 1e-6);
    // The gravitational constant has to be 6.673e-11 here as in the manager: 6.674e-11 would
    // change g by about 0.0014, far beyond the 1e-12 allowed.
    const double g = 6.673e-11 * 5.972e24 / (6471000.0 * 6471000.0);
    EXPECT_NEAR(env->gravity.magnitude(), g, 1e-12);
    EXPECT_NEAR(g, 9.52, 0.01);
    EXPECT_NEAR(env->gravity.y, -g, 1e-12) << "toward the centre";
    EXPECT_NEAR(env->atmosPressure, 0.0000100, 0.0000005);
    // The barometric formula with the minus sign carried by the gas constant. The exponent is
    // about -11.5, which leaves roughly 1 Pa of 101325, and the last factor turns pascals into
    // bar. Types and order of operations are kept in float because the result is compared exactly.
    const float expected = 101325.0f *
                           std::pow(2.7182817f, static_cast<float>(g) * 0.029f * 100000.0f / (288.0f * -8.31446f)) *
                           0.00001f;
    EXPECT_EQ(env->atmosPressure, static_cast<double>(expected)) << "single precision throughout";
}

TEST(UniverseManager, EnvironmentSkipsBarycentersAndCountsTheirGravity) {
    UniverseTestWorld u;
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 0, 0});
    // Only 10 m away, so it would win on distance if barycenters could be chosen.
    auto* bary = u.AddBody("Bary", AstroKind::Barycenter, {0, 10, 0}, 0, 1e10);
    auto* far = u.AddBody("Far", AstroKind::Planet, {0, -1e7, 0}, 1000, 1e20);
    auto env = u.universe->GetEnvironmentInfo(vessel);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(env->astroBody.get(), far);
    const double fromBary = 6.673e-11 * 1e10 / 100.0;
    const double fromFar = 6.673e-11 * 1e20 / 1e14;
    // The barycenter pulls up with about 6.7e-3 and the planet down with 6.7e-5, so the sum points
    // away from the body that was chosen.
    EXPECT_NEAR(env->gravity.y, fromBary - fromFar, 1e-12);
    EXPECT_EQ(env->atmosPressure, 0.0);
    (void)bary;
}

struct ReanchorCase {
    double drift;
    bool reanchors;
};

class Reanchoring : public testing::TestWithParam<ReanchorCase> {};

// The step places the rock's model at its offset from the vessel, (drift + 500) - drift = 500. If
// the drift passes the threshold, models then shift back by the drift: at 1001 the vessel's goes
// to 0 and the rock's to 500 - 1001 = -501. At 999 neither shift happens and the reference stays
// at zero.
TEST_P(Reanchoring, AtMoreThanAThousandMetres) {
    UniverseTestWorld u;
    const double drift = GetParam().drift;
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {drift, 0, 0});
    vk::GameObject* vesselModel = vk::GameObject::Create("Vessel Model");
    vesselModel->transform()->SetPosition({static_cast<float>(drift), 0, 0});
    vessel->localSpaceBody = vesselModel;
    auto* rock = u.AddBody("Rock", AstroKind::Moon, {drift + 500, 0, 0});
    vk::GameObject* rockModel = vk::GameObject::Create("Rock Model");
    rock->localSpaceBody = rockModel;
    u.universe->keepAtOrigin = vessel;
    u.Step();
    if (GetParam().reanchors) {
        EXPECT_EQ(u.universe->referencePosition, Vec3d(drift, 0, 0));
        EXPECT_EQ(vesselModel->transform()->position(), vk::Vector3::zero());
        EXPECT_NEAR(rockModel->transform()->position().x, 500 - drift, 1e-3) << "moved by the same amount";
    } else {
        EXPECT_EQ(u.universe->referencePosition, Vec3d::zero());
        EXPECT_FLOAT_EQ(vesselModel->transform()->position().x, static_cast<float>(drift));
        EXPECT_FLOAT_EQ(rockModel->transform()->position().x, 500.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Drift, Reanchoring, testing::Values(ReanchorCase{1001, true}, ReanchorCase{999, false}));

TEST(UniverseManager, ReanchorsOnVelocityChange) {
    UniverseTestWorld u;
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 0, 0});
    vessel->localSpaceBody = vk::GameObject::Create("Vessel Model");
    // One step at this speed covers about 20 m, so the distance threshold cannot be what triggers
    // the change.
    vessel->SetVelocity({0, 0, 1001});
    u.universe->keepAtOrigin = vessel;
    u.Step();
    EXPECT_EQ(u.universe->referenceVelocity, Vec3d(0, 0, 1001));
}

// Catalogue data made in a test lives for the program, as authored data does.
struct SmallSystem {
    // The catalogue owns these objects; the struct merely points at them and frees nothing.
    StarData* star = AstroCatalogue::Create<StarData>("Test Star");
    AstroBodyData* bary = AstroCatalogue::Create<AstroBodyData>("Test Bary");
    AstroBodyData* planet = AstroCatalogue::Create<AstroBodyData>("Test Planet");
    AstroBodyData* moon = AstroCatalogue::Create<AstroBodyData>("Test Moon");

    OrbitData* OrbitAround(AstroBodyData* centre, const char* name) {
        OrbitData* o = AstroCatalogue::Create<OrbitData>(name);
        o->orbitBarycenter = centre;
        // A is in astronomical units and the mass in kilograms: one unit comes out as 1.496e11 m
        // in the distance check of the generation test.
        o->JPLElementsData.A = 1;
        o->JPLElementsData.AttractorMass = 2e30f;
        // Keeps orbit lines from being made, as these tests have no use for them.
        o->drawOrbit = false;
        return o;
    }

    SmallSystem() {
        star->astroKind = AstroKind::Star;
        bary->astroKind = AstroKind::Barycenter;
        planet->astroKind = AstroKind::Planet;
        moon->astroKind = AstroKind::Moon;
        // The barycenter appears in no list of children. It is reached only through the orbits of
        // the star and the planet, which is why generation has to notice that it was already
        // spawned.
        star->childs = {planet};
        planet->childs = {moon};
        planet->parentStar = moon->parentStar = star;
        // The star and the planet both orbit one barycenter.
        star->orbitData = OrbitAround(bary, "Star Orbit");
        planet->orbitData = OrbitAround(bary, "Planet Orbit");
        moon->orbitData = OrbitAround(planet, "Moon Orbit");
        moon->orbitData->JPLElementsData.A = 0.002;
        moon->orbitData->JPLElementsData.AttractorMass = 6e24f;
    }
};

std::vector<std::string> Names(const UniverseManager& m) {
    std::vector<std::string> out;
    // An entry whose body is gone shows as "(none)", so a stale slot fails the comparison instead
    // of crashing it.
    for (auto& b : m.bodies) out.push_back(b ? b->gameObject()->name() : "(none)");
    return out;
}

TEST(UniverseManager, GenerationOrderAndSharedBarycenterSpawnedOnce) {
    UniverseTestWorld u;
    SmallSystem s;
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 0, 0});
    auto* stale = u.AddBody("Stale", AstroKind::Planet, {0, 0, 0});
    u.universe->keepAtOrigin = vessel;
    u.universe->GenerateSolarSystem(s.star);
    // The anchor survives and keeps the first place, while the other old body is dropped. The
    // barycenter precedes the star because the star's orbit refers to it; children follow their
    // parents.
    EXPECT_EQ(Names(*u.universe), (std::vector<std::string>{"Vessel", "Test Bary", "Test Star", "Test Planet", "Test Moon"}));
    // Destruction is deferred, so the object can still be asked about its state here.
    EXPECT_TRUE(stale->gameObject()->isDestroying());
    EXPECT_TRUE(u.universe->bodies[2]->IsStar());
    // The parent follows the catalogue's tree, not the orbit: the planet circles the barycenter,
    // yet its parent is the star.
    EXPECT_EQ(u.universe->bodies[3]->parent.get(), u.universe->bodies[2].get());
    EXPECT_EQ(u.universe->bodies[4]->parent.get(), u.universe->bodies[3].get());
    EXPECT_EQ(u.universe->FindAstroBody(s.moon), u.universe->bodies[4].get());
    EXPECT_EQ(u.universe->FindAstroBody(nullptr), nullptr);

    // After one step every orbiting body sits on its orbit around its live barycenter.
    u.Step();
    AstroBody* planet = u.universe->bodies[3].get();
    AstroBody* moon = u.universe->bodies[4].get();
    // The distance to the focus equals A at any date only on a circular orbit, so the elements set
    // above suffice. The tolerance is about 150 m.
    EXPECT_NEAR(Vec3d::Distance(planet->Position(), u.universe->bodies[1]->Position()), 1.496e11, 1.496e11 * 1e-9);
    EXPECT_NEAR(Vec3d::Distance(moon->Position(), planet->Position()), 0.002 * 1.496e11, 1.0);
}

TEST(UniverseManager, ChildStarWithoutItsChildren) {
    UniverseTestWorld u;
    StarData* top = AstroCatalogue::Create<StarData>("Top Star");
    StarData* companion = AstroCatalogue::Create<StarData>("Companion");
    AstroBodyData* hisPlanet = AstroCatalogue::Create<AstroBodyData>("Companion Planet");
    top->astroKind = companion->astroKind = AstroKind::Star;
    hisPlanet->astroKind = AstroKind::Planet;
    companion->parentStar = top;
    companion->childs = {hisPlanet};
    top->childs = {companion};
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 0, 0});
    u.universe->keepAtOrigin = vessel;
    u.universe->GenerateSolarSystem(companion);  // climbs to the top star first
    // The companion is spawned as a child of the top star, but its own planet is not, although
    // generation was asked to begin at the companion.
    EXPECT_EQ(Names(*u.universe), (std::vector<std::string>{"Vessel", "Top Star", "Companion"}));
    EXPECT_TRUE(u.universe->bodies[2]->IsStar());
    EXPECT_FALSE(u.universe->bodies[2]->parent);
    // This list does not run parallel to bodies: the vessel has no entry and the companion has
    // two, so an index into one must not be used on the other.
    EXPECT_EQ(u.universe->bodiesData, (std::vector<AstroBodyData*>{top, companion, companion}));
}

TEST(UniverseManager, CurrentStarCarriesAStarReference) {
    UniverseTestWorld u;
    auto* a = u.AddBody<Star>("A", AstroKind::Star, {0, 0, 0});
    auto* b = u.AddBody<Star>("B", AstroKind::Star, {10, 0, 0});
    u.universe->keepAtOrigin = a;
    u.universe->CheckStar(a);
    EXPECT_EQ(u.universe->CurrentStar(), a);
    u.universe->CheckStar(b);  // farther from the reference than the current one: no switch
    EXPECT_EQ(u.universe->CurrentStar(), a);
    // Unlike CheckStar, this switches without comparing distances. The reference moves along
    // because it was a star; a vessel as reference is not covered here.
    u.universe->SetCurrentStar(b);
    EXPECT_EQ(u.universe->keepAtOrigin.get(), b) << "a star reference follows the current star";
}

TEST(UniverseManager, TheNearestCandidateIsSeenFromTheCamerasBody) {
    UniverseTestWorld u;
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {0, 0, 0});
    // The farther one comes first in the registry.
    auto* far = u.AddBody("Far", AstroKind::Planet, {0, 0, 3e7}, 1000, 1e20);
    // The nearer planet is added second, so taking the first candidate in the registry would give
    // the wrong answer.
    auto* near = u.AddBody("Near", AstroKind::Planet, {0, 0, -1e7}, 1000, 1e20);
    auto env = u.universe->GetEnvironmentInfo(vessel);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(env->astroBody.get(), near);
    // Altitude is measured from the surface: the diameter is 1000, so the radius takes off 500.
    EXPECT_NEAR(env->altitude, 1e7 - 500, 1e-6);
    EXPECT_EQ(u.universe->orderedList, (std::vector<AstroBody*>{near, far}));

    // With the camera's body out by the far planet, the order follows the camera, and the altitude stays the
    // vessel's own above the body chosen.
    vk::GameObject* rig = vk::GameObject::Create("Cameras");
    auto* cameras = rig->AddComponent<CameraManager>();
    auto* eye = vk::GameObject::Create("Camera Body")->AddComponent<AstroBody>();
    eye->astroKind = AstroKind::Camera;
    // The camera is now 1e6 m from the far planet and 3.9e7 m from the near one, while the vessel
    // has not moved.
    eye->SetPosition({0, 0, 2.9e7});
    cameras->astroBody = eye;
    env = u.universe->GetEnvironmentInfo(vessel);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(env->astroBody.get(), far);
    EXPECT_NEAR(env->altitude, 3e7 - 500, 1e-6);
    EXPECT_EQ(u.universe->orderedList.front(), far);
}

TEST(UniverseManager, ReanchoringNeedsMoreThanTheThresholdAndAVelocityChange) {
    UniverseTestWorld u;
    // Exactly 1000 m of drift is not more than 1000.
    auto* vessel = u.AddBody<VORNAKAstroBody>("Vessel", AstroKind::Spaceship, {1000, 0, 0});
    vessel->localSpaceBody = vk::GameObject::Create("Vessel Model");
    u.universe->keepAtOrigin = vessel;
    u.Step();
    EXPECT_EQ(u.universe->referencePosition, Vec3d::zero());

    // Flying steadily at 1500 m/s: the first step takes up the new velocity; from then on the frame moves with
    // the vessel, and 3 km later it has not re-anchored once (which would put the model back at the origin).
    vessel->SetVelocity({0, 1500, 0});
    u.Step();
    EXPECT_EQ(u.universe->referenceVelocity, Vec3d(0, 1500, 0));
    // A marker: re-anchoring would put the model back at zero, so finding it at 5 after a hundred
    // steps proves that none took place. It has to be set after the step above, which does
    // re-anchor.
    vessel->localSpaceBody->transform()->SetPosition({5, 0, 0});
    u.Step(100);
    EXPECT_EQ(vessel->localSpaceBody->transform()->position(), vk::Vector3(5, 0, 0));
    // The reference has been carried along at its own velocity, so it still coincides with the
    // vessel and the drift never builds up.
    EXPECT_LT(Vec3d::Distance(u.universe->referencePosition, vessel->Position()), 1e-6);
    // 101 steps of 0.02 s at 1500 m/s make about 3030 m, three times the threshold.
    EXPECT_GT(vessel->Position().y, 3000);
}

}  // namespace

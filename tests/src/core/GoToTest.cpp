// Tests of placing the vessel in the universe and of the materialisation that ends a trip.
#include <cmath>
#include "engine/math/Mathf.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/customisation/ExteriorShell.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using State = VORNAK_State;

// The vessel's fixture plus the catalogue's star system, a universe and a globe-coordinates probe in the
// current scene, the twin and a shell; the vessel stands in the vortex, ready to land.
class GoToTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        ASSERT_FALSE(AstroCatalogue::stars().empty());
        saves->starsList = AstroCatalogue::stars();
        saves->defaultPlanet = AstroCatalogue::FindWorldByNameInStarDataChilds("Earth", saves->starsList.front());
        ASSERT_NE(saves->defaultPlanet, nullptr);

        universe = vk::GameObject::Create("UniverseManager")->AddComponent<UniverseManager>();
        universe->scale = 1e-6;
        vk::GameObject* probeObject = vk::GameObject::Create("GlobeCoordinates");
        vk::GameObject* axis = vk::GameObject::Create("PointAxis", probeObject->transform());
        vk::GameObject::Create("Point", axis->transform());
        probe = probeObject->AddComponent<GlobeCoordinates>();

        twin = vk::GameObject::Create("VORNAKAstroBody")->AddComponent<VORNAKAstroBody>();
        twin->astroKind = AstroKind::Spaceship;
        twin->vornak = vessel;
        vessel->VornakAstroBody = twin;
        shell = vessel->gameObject()->AddComponent<ExteriorShell>();
        vessel->activeShell = shell;
        vessel->SetVornakState(State::InVortex);
    }

    SpaceTimeLocation Place(const std::string& scene, double latitude, double longitude, double altitude) const {
        return SpaceTimeLocation(saves->defaultPlanet, latitude, longitude, altitude, 0, 0, 0, scene);
    }

    // Latitude, longitude and altitude of the twin over the Earth, measured in the probe's spinning frame.
    Vec3d Measured() const {
        AstroBody* earth = universe->FindAstroBody(saves->defaultPlanet);
        if (!earth) return Vec3d(NAN, NAN, NAN);
        const Vec3d offset = twin->Position() - earth->Position();
        const vk::Vector3 d = probe->transform()->InverseTransformDirection(offset.normalized().ToVector3());
        const double latitude = std::asin(static_cast<double>(d.y)) * 180.0 / M_PI;
        const double longitude = -std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) * 180.0 / M_PI;
        return Vec3d(latitude, longitude, offset.magnitude() - earth->diameter * 0.5);
    }

    void ExpectHeldAt(double latitude, double longitude, double altitude) const {
        const Vec3d m = Measured();
        EXPECT_NEAR(m.x, latitude, 0.01);
        EXPECT_NEAR(m.y, longitude, 0.01);
        EXPECT_NEAR(m.z, altitude, 1000.0);
    }

    UniverseManager* universe = nullptr;
    GlobeCoordinates* probe = nullptr;
    VORNAKAstroBody* twin = nullptr;
    ExteriorShell* shell = nullptr;
};

TEST_F(GoToTest, ArrivalInSpaceHoldsTheVesselAtThePlaceWhileItMaterialises) {
    const SpaceTimeLocation place = Place("Space", -33.9, 151.2, 250000);
    vessel->StartRoutine(vessel->GoTo(place));
    world_->RunFrames(5);
    EXPECT_TRUE(vessel->GoingToLocation());
    EXPECT_EQ(vessel->vornakState(), State::Landing);
    EXPECT_EQ(universe->keepAtOrigin.get(), twin);
    EXPECT_TRUE(vessel->ConstrainPosition());
    ASSERT_TRUE(vessel->FixedLocation().has_value());
    EXPECT_EQ(vessel->FixedLocation()->position, place.location.position);

    world_->RunFor(10);
    EXPECT_EQ(vessel->vornakState(), State::Landing);
    ExpectHeldAt(-33.9, 151.2, 250000);
    EXPECT_LT(shell->Opacity(), 1.0f);

    // The standard materialisation lasts 20 seconds and ends with a solid shell.
    world_->RunFor(10.5);
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_FALSE(vessel->GoingToLocation());
    EXPECT_FLOAT_EQ(shell->Opacity(), 1.0f);
    ExpectHeldAt(-33.9, 151.2, 250000);
}

TEST_F(GoToTest, APlaceWhoseSceneIsNotInTheBuildLandsAtTheDefaultPlace) {
    vessel->StartRoutine(vessel->GoTo(Place("Atlantis", 10, 20, 5000)));
    world_->RunFor(5);
    ASSERT_TRUE(vessel->FixedLocation().has_value());
    EXPECT_EQ(vessel->FixedLocation()->sceneName, "Space");
    ExpectHeldAt(36.72016f, -4.42034f, 400000);
}

TEST_F(GoToTest, ASecondGoToWhileOneRunsIsIgnored) {
    vessel->StartRoutine(vessel->GoTo(Place("Space", 0, 0, 400000)));
    world_->RunFor(1);
    vessel->StartRoutine(vessel->GoTo(Place("Space", 45, 90, 800000)));
    world_->RunFor(5);
    ExpectHeldAt(0, 0, 400000);
    // Nor is a GoTo without a place, which ends at once.
    vessel->StartRoutine(vessel->GoTo(std::nullopt));
    world_->RunFor(16);
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_FALSE(vessel->GoingToLocation());
}

TEST_F(GoToTest, AFixedDateSetsTheGameDateAndRealTimeClearsTheOffset) {
    const vk::DateTime date(1969, 7, 20, 20, 17, 0, vk::DateTimeKind::Utc);
    SpaceTimeLocation past(date, saves->defaultPlanet, 0, 0, 400000, 0, 0, 0, "Space");
    vessel->StartRoutine(vessel->GoTo(past));
    world_->RunFrame();
    EXPECT_NEAR((Now() - terminal->timeDifference - date).TotalSeconds(), 0, 1);
}

// The materialisation's length by mode, measured from the vortex: Landing just before the end, On after it.
TEST_F(GoToTest, MaterialisationLastsFiveSecondsFastAndTwentyOtherwise) {
    struct Case {
        VORNAK_FlightMode mode;
        bool emergency;
        double seconds;
    } cases[] = {{VORNAK_FlightMode::Standard, false, 20}, {VORNAK_FlightMode::Fast, false, 5},
                 {VORNAK_FlightMode::Standard, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        vessel->SetVornakState(State::InVortex);
        vessel->SetFlightMode(c.mode);
        vessel->SetEmergencyMode(c.emergency);
        vessel->StartRoutine(vessel->IExitVortex());
        world_->RunFor(c.seconds - 0.25);
        EXPECT_EQ(vessel->vornakState(), State::Landing);
        world_->RunFor(0.5);
        EXPECT_EQ(vessel->vornakState(), State::On);
        EXPECT_FLOAT_EQ(shell->Opacity(), 1.0f);
        EXPECT_FALSE(interior->timeColumn->Running());
    }
    // Outside the vortex there is nothing to leave.
    vessel->StartRoutine(vessel->IExitVortex());
    world_->RunFrame();
    EXPECT_EQ(vessel->vornakState(), State::On);
}

}  // namespace

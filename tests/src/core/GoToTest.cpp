// Tests of placing the vessel in the universe and of the materialisation that ends a trip.
#include "tests/src/core/TravelFixture.h"

namespace {

using State = VORNAK_State;

// The vessel stands in the vortex, ready to land.
class GoToTest : public TravelFixture {
protected:
    void SetUp() override {
        TravelFixture::SetUp();
        if (HasFatalFailure()) return;
        vessel->SetVornakState(State::InVortex);
    }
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

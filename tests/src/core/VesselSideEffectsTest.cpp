// What the vessel's changes must also do: reach the save file, follow the authored power curve, move the target
// read-out and play the throttle cues, and which states count as operating.
#include "engine/ui/DefaultControls.h"
#include "src/hud/TargetInfoPanel.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using State = VORNAK_State;

TEST_F(VesselTest, EveryEnergyChangeReachesTheFile) {
    vessel->config = NewRecord();
    // An addition that fits entirely in the emergency store: no surplus goes on to the main store's save.
    emergencyStore->SetEnergy(5000);
    vessel->AddPelluxEnergy(1000);
    EXPECT_EQ(SavedFile()["emergencyPellux"].get<double>(), 6000);
    EXPECT_EQ(SavedFile()["mainPellux"].get<double>(), kMainCapacity);

    // In emergency mode the energy comes from the emergency store, and the next save holds what is left.
    vessel->SetEmergencyMode(true);
    ASSERT_TRUE(vessel->TakePelluxEnergy(500));
    vessel->SaveInfo();
    EXPECT_EQ(SavedFile()["emergencyPellux"].get<double>(), 5500);
    EXPECT_EQ(SavedFile()["mainPellux"].get<double>(), kMainCapacity);
}

TEST_F(VesselTest, FastPowerFollowsTheAuthoredCurve) {
    // A curve that is not flat: half power at the bottom, double at the top.
    vessel->powerCurve = vk::AnimationCurve::Linear(0, 0.5f, 1, 2);
    vessel->SetFlightMode(VORNAK_FlightMode::Fast);
    struct Case {
        float throttle;
        double multiplier;
    };
    for (const Case c : {Case{0.0f, 1}, Case{0.55f, 10000}, Case{1.0f, 20000000}}) {
        SCOPED_TRACE(c.throttle);
        vessel->SetSpaceThrottle(c.throttle);
        EXPECT_EQ(vessel->power, vessel->maxPower * vessel->powerCurve.Evaluate(c.throttle) * c.multiplier);
    }
    vessel->SetSpaceThrottle(1);
    EXPECT_EQ(vessel->power, 1000000 * 2.0 * 20000000);
}

TEST_F(VesselTest, TheFlightBrakeShowsTheTargetReadOutAndFixedHidesIt) {
    vk::GameObject* panel = vk::ui::CreateWidget("TargetInfoPanel", vk::DefaultControls::Canvas("HUD")->transform());
    vk::ui::RectOf(panel)->sizeDelta = {TargetInfoPanel::kWidth, 120};
    auto* readOut = panel->AddComponent<TargetInfoPanel>();
    vessel->SetVornakState(State::On);
    vessel->SetTarget(earth.get());
    readOut->SetVisible(false);
    vessel->SetHandbrake(BrakeLevel::Flight);
    EXPECT_TRUE(readOut->Visible());
    vessel->SetHandbrake(BrakeLevel::Fixed);
    EXPECT_FALSE(readOut->Visible());
    // Without a target the flight brake leaves it hidden.
    vessel->SetTarget(nullptr);
    vessel->SetHandbrake(BrakeLevel::Flight);
    EXPECT_FALSE(readOut->Visible());
}

TEST_F(VesselTest, ThrottleCuesPlayAtExactlyTheEnds) {
    // Which cue plays is told apart by leaving the other one out.
    const vk::AudioClipPtr down = interior->throttleDown, up = interior->throttleUp;
    struct Case {
        float throttle;
        int downCues, upCues;
    };
    const Case cases[] = {{1.0f, 1, 0}, {0.0f, 0, 1}, {0.999f, 0, 0}, {0.001f, 0, 0}, {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        interior->throttleDown = down;
        interior->throttleUp = nullptr;
        vessel->SetSpaceThrottle(0.5f);
        int before = effects->oneShotCount();
        vessel->SetSpaceThrottle(c.throttle);
        EXPECT_EQ(effects->oneShotCount() - before, c.downCues);
        interior->throttleDown = nullptr;
        interior->throttleUp = up;
        vessel->SetSpaceThrottle(0.5f);
        before = effects->oneShotCount();
        vessel->SetSpaceThrottle(c.throttle);
        EXPECT_EQ(effects->oneShotCount() - before, c.upCues);
    }
}

TEST_F(VesselTest, OperatingStatesAreOnAndTheTravelStates) {
    const std::pair<State, bool> states[] = {
        {State::StartingUp, false}, {State::ShutingDown, false}, {State::Off, false},    {State::On, true},
        {State::TakingOff, true},   {State::InVortex, true},     {State::Landing, true},
    };
    for (const auto& [state, on] : states) {
        vessel->SetVornakState(state);
        EXPECT_EQ(vessel->IsOn(), on) << static_cast<int>(state);
    }
}

TEST_F(VesselTest, TheSurfaceDestinationTakesThePresentsDateNotTheFutures) {
    StartVessel(NewRecord());
    terminal->SetFutureDateTime(vk::DateTime(1900, 6, 1, 12, 0, 0, vk::DateTimeKind::Utc));
    const JsonDateTime present = terminal->GetPresent().dateTime;
    ASSERT_NE(terminal->GetFuture().dateTime, present);
    terminal->SetSurfaceAsDestination(earth.get());
    EXPECT_EQ(terminal->GetFuture().dateTime, present);
    EXPECT_FALSE(terminal->GetFuture().useRealTime);
}

}  // namespace

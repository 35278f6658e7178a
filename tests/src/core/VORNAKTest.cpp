// Tests of the vessel: lever logic, handbrake, notifications, engine power, energy, health, set-up and power cycle.
#include <nlohmann/json.hpp>
#include "engine/core/Files.h"
#include "engine/core/Templates.h"
#include "src/core/SelfRepairButton.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using State = VORNAK_State;

// Returns a null JSON value when the file cannot be read. Text that is not valid JSON makes parse
// throw, which fails the test.
nlohmann::json ReadSave(const std::string& path) {
    auto text = vk::Files::ReadAllText(path);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

// Both thresholds are strict and meet at 0.5: above it a take-off can start, below it a take-off
// is cancelled or the vortex is left, and at exactly 0.5 the vessel stays as it is.
TEST_F(VesselTest, LeverLogicStartsCancelsAndLandsAtTheExactThresholds) {
    // Levers are arranged while the vessel is Off, where nothing starts; then one lever moves.
    struct Case {
        const char* what;
        State state;
        BrakeLevel brake;
        float throttle;
        bool siege;
        bool moveBrake;  // the last move is the handbrake to `finalBrake`, else the throttle to `finalThrottle`
        BrakeLevel finalBrake;
        // Only one of the two final values is used in a row; the other is a filler, such as the 0
        // in the rows that move the brake.
        float finalThrottle;
        // The number of calls expected from the last move alone, with at most one of the three
        // raised in a row.
        int dematerialize, cancel, materialize;
    } cases[] = {
        {"0.5 is not above 0.5", State::On, BrakeLevel::Vortex, 0, false, false, {}, 0.5f, 0, 0, 0},
        {"0.51 takes off", State::On, BrakeLevel::Vortex, 0, false, false, {}, 0.51f, 1, 0, 0},
        {"flight brake never takes off", State::On, BrakeLevel::Flight, 0, false, false, {}, 1.0f, 0, 0, 0},
        {"only from On", State::Landing, BrakeLevel::Vortex, 0, false, false, {}, 1.0f, 0, 0, 0},
        {"siege mode blocks everything", State::On, BrakeLevel::Vortex, 0, true, false, {}, 1.0f, 0, 0, 0},
        {"below 0.5 while taking off cancels", State::TakingOff, BrakeLevel::Vortex, 1, false, false, {}, 0.49f, 0, 1, 0},
        {"below 0.5 in the vortex lands", State::InVortex, BrakeLevel::Vortex, 1, false, false, {}, 0.49f, 0, 0, 1},
        {"exactly 0.5 neither cancels nor lands", State::InVortex, BrakeLevel::Vortex, 1, false, false, {}, 0.5f, 0, 0, 0},
        {"fixed brake lands at full throttle", State::InVortex, BrakeLevel::Vortex, 1, false, true, BrakeLevel::Fixed, 0, 0, 0, 1},
        {"fixed brake cancels a take-off", State::TakingOff, BrakeLevel::Vortex, 1, false, true, BrakeLevel::Fixed, 0, 0, 1, 0},
        {"moving the brake to Vortex takes off", State::On, BrakeLevel::Flight, 0.8f, false, true, BrakeLevel::Vortex, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vessel->SetVornakState(State::Off);
        // Siege mode left over from the previous row would refuse a Fixed brake, so it is cleared
        // before the levers are arranged and set again only afterwards.
        vessel->SetSiegeMode(false);
        vessel->SetHandbrake(c.brake);
        vessel->SetSpaceThrottle(c.throttle);
        vessel->SetSiegeMode(c.siege);
        // The state comes after siege mode, which cannot be switched on in the vortex. The counts
        // are reset last, so nothing from the arrangement is counted.
        vessel->SetVornakState(c.state);
        vessel->ResetCounts();
        if (c.moveBrake) vessel->SetHandbrake(c.finalBrake);
        else vessel->SetSpaceThrottle(c.finalThrottle);
        EXPECT_EQ(vessel->dematerialize, c.dematerialize);
        EXPECT_EQ(vessel->cancel, c.cancel);
        EXPECT_EQ(vessel->materialize, c.materialize);
    }
}

// Flight needs all three conditions at once, and the setters re-evaluate it at once: no frame runs
// anywhere in this test. The time column runs and stops with it.
TEST_F(VesselTest, PoweredFlightNeedsTheFlightBrakeSomeThrottleAndStateOn) {
    vessel->SetVornakState(State::On);
    vessel->SetHandbrake(BrakeLevel::Flight);
    EXPECT_FALSE(vessel->FlyMode());
    vessel->SetSpaceThrottle(0.01f);
    EXPECT_TRUE(vessel->FlyMode());
    EXPECT_TRUE(interior->timeColumn->Running());
    vessel->SetSpaceThrottle(0);
    EXPECT_FALSE(vessel->FlyMode());
    EXPECT_FALSE(interior->timeColumn->Running());
    // The throttle stays at 0.3 while the brake leaves Flight, so the brake alone ends the flight;
    // 0.3 is also too low to start a take-off with the brake at Vortex.
    vessel->SetSpaceThrottle(0.3f);
    vessel->SetHandbrake(BrakeLevel::Vortex);
    EXPECT_FALSE(vessel->FlyMode());
}

// The sound belongs to the move of the lever and the notification to the change of value. A
// refused or repeated position therefore clicks without a note.
TEST_F(VesselTest, HandbrakeRefusesFixedInSiegeModeButAlwaysSounds) {
    vessel->SetVornakState(State::On);
    vessel->SetHandbrake(BrakeLevel::Vortex);
    vessel->SetSiegeMode(true);
    std::vector<std::string> notes;
    vessel->PropertyChanged.Subscribe([&](vk::Object*, const std::string& n) { notes.push_back(n); });
    // Any earlier save is removed so that the file's existence later proves a new write.
    std::filesystem::remove(SavePath());
    const int sounds = effects->oneShotCount();

    vessel->SetHandbrake(BrakeLevel::Fixed);
    EXPECT_EQ(vessel->Handbrake(), BrakeLevel::Vortex);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(effects->oneShotCount(), sounds + 1);

    vessel->SetHandbrake(BrakeLevel::Vortex);  // the same position: no change, but the lever still clicks
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(effects->oneShotCount(), sounds + 2);

    // Siege mode refuses only the Fixed position; Flight is still accepted and announced.
    vessel->SetHandbrake(BrakeLevel::Flight);
    EXPECT_EQ(vessel->Handbrake(), BrakeLevel::Flight);
    EXPECT_EQ(notes, std::vector<std::string>{"Handbrake"});
    EXPECT_EQ(effects->oneShotCount(), sounds + 3);
    // Only the accepted change saves, and only with a record.
    EXPECT_FALSE(SaveExists());
    vessel->config = NewRecord();
    // With siege mode still on, Fixed would be refused again and there would be no change to save.
    vessel->SetSiegeMode(false);
    vessel->SetHandbrake(BrakeLevel::Fixed);
    EXPECT_TRUE(SaveExists());
}

TEST_F(VesselTest, EveryPropertyRaisesItsOwnName) {
    std::vector<std::string> notes;
    vessel->PropertyChanged.Subscribe([&](vk::Object* sender, const std::string& n) {
        EXPECT_EQ(sender, static_cast<vk::Object*>(vessel));
        notes.push_back(n);
    });
    // The rows run in order on one vessel and their effects stay. Siege mode is on when the
    // handbrake row runs, which works because that row asks for Flight; Fixed would be refused and
    // raise nothing.
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"FlightMode", [&] { vessel->SetFlightMode(VORNAK_FlightMode::Fast); }},
        {"EmergencyMode", [&] { vessel->SetEmergencyMode(true); }},
        {"SiegeMode", [&] { vessel->SetSiegeMode(true); }},
        {"Handbrake", [&] { vessel->SetHandbrake(BrakeLevel::Flight); }},
        {"Lights", [&] { vessel->SetLights(true); }},
        {"UseGravity", [&] { vessel->SetUseGravity(false); }},
        {"SpaceThrottle", [&] { vessel->SetSpaceThrottle(0.25f); }},
    };
    for (const Case& c : cases) {
        notes.clear();
        c.set();
        // Comparing the whole list catches a missing note, a repeated one and an extra name raised
        // by a side effect.
        EXPECT_EQ(notes, std::vector<std::string>{c.name});
    }
}

// A refused switch still raises its notification once, unlike a refused handbrake, while a call
// that asks for the value already held raises none.
TEST_F(VesselTest, SiegeModeCannotBeSwitchedOnInTheVortex) {
    int raised = 0;
    vessel->PropertyChanged.Subscribe([&](vk::Object*, const std::string& n) { raised += n == "SiegeMode"; });
    vessel->SetVornakState(State::InVortex);
    vessel->SetSiegeMode(true);
    EXPECT_FALSE(vessel->SiegeMode());
    EXPECT_EQ(raised, 1);
    vessel->SetSiegeMode(false);  // already off: nothing at all
    EXPECT_EQ(raised, 1);
}

TEST_F(VesselTest, EnginePowerInBothModes) {
    // The fast-mode steps are compared in single precision: 0.3f and 0.1f are not above 0.3f and 0.1f,
    // though both are above the doubles 0.3 and 0.1.
    struct Case {
        // Only the 0.3 and 0.1 rows can reveal a comparison made in double precision: 0.5f is
        // exact and 0.9f lies just below the double 0.9, so those two give the same step either
        // way.
        VORNAK_FlightMode mode;
        float throttle;
        double power;
    } cases[] = {
        {VORNAK_FlightMode::Standard, 1.0f, 1000000},
        {VORNAK_FlightMode::Standard, 0.25f, 250000},
        {VORNAK_FlightMode::Fast, 1.0f, 20000000000000.0},
        {VORNAK_FlightMode::Fast, 0.91f, 20000000000000.0},
        {VORNAK_FlightMode::Fast, 0.9f, 10000000000000.0},
        {VORNAK_FlightMode::Fast, 0.51f, 10000000000.0},
        {VORNAK_FlightMode::Fast, 0.5f, 1000000000.0},
        {VORNAK_FlightMode::Fast, 0.3f, 10000000.0},
        {VORNAK_FlightMode::Fast, 0.11f, 5000000.0},
        {VORNAK_FlightMode::Fast, 0.1f, 1000000.0},
        {VORNAK_FlightMode::Fast, 0.0f, 1000000.0},
    };
    for (const Case& c : cases) {
        // The throttle is set while the previous row's mode is still in force, so the power has to
        // be right for the new pair after the second setter.
        vessel->SetSpaceThrottle(c.throttle);
        vessel->SetFlightMode(c.mode);
        EXPECT_EQ(vessel->power, c.power) << static_cast<int>(c.mode) << " " << c.throttle;
    }
    // A change of mode alone recomputes the power.
    vessel->SetSpaceThrottle(1.0f);
    vessel->SetFlightMode(VORNAK_FlightMode::Standard);
    EXPECT_EQ(vessel->power, 1000000);
}

// The store holds 5000 here. Adding returns what did not fit: 4800 + 500 is 5300, so 5000 stay and
// 300 come back.
TEST_F(VesselTest, StoreArithmetic) {
    struct Case {
        double amount, add, surplus, after;
    } cases[] = {
        {4000, 500, 0, 4500}, {4800, 500, 300, 5000}, {5000, 1, 1, 5000}, {0, 0, 0, 0},
    };
    auto* store = vk::GameObject::Create("Store")->AddComponent<PelluxDeposit>();
    for (const Case& c : cases) {
        store->SetEnergy(c.amount);
        EXPECT_EQ(store->AddEnergy(c.add), c.surplus);
        EXPECT_EQ(store->GetAmount(), c.after);
    }
    store->SetEnergy(100);
    // A negative amount is rejected with a logged error and returns 0, the same value as a
    // complete fit, so the return value alone does not tell the two apart.
    EXPECT_EQ(store->AddEnergy(-1), 0);
    EXPECT_EQ(store->GetAmount(), 100);
    EXPECT_TRUE(Logged("Can't add negative energy", vk::LogType::Error));
    // Taking is all or nothing: 100.5 out of 100 takes nothing and returns false, while exactly
    // 100 is allowed and empties the store.
    EXPECT_FALSE(store->TakeEnergy(100.5));
    EXPECT_EQ(store->GetAmount(), 100);
    EXPECT_TRUE(store->TakeEnergy(100));
    EXPECT_EQ(store->GetAmount(), 0);
    // Setting clamps to the range from 0 to capacity in both directions, without an error: 7000
    // becomes 5000 and -3 becomes 0.
    store->SetEnergy(7000);
    EXPECT_TRUE(store->IsFull());
    EXPECT_EQ(store->GetAmount(), 5000);
    store->SetEnergy(-3);
    EXPECT_EQ(store->GetAmount(), 0);
}

// Of the 500 added, 200 bring the emergency store from 9800 to its 10000 and the other 300 raise
// the main store to 40300. Both amounts are in the save as soon as the call returns.
TEST_F(VesselTest, AddedEnergyFillsTheEmergencyStoreFirstAndPassesTheRestOn) {
    vessel->config = NewRecord();
    mainStore->SetEnergy(40000);
    emergencyStore->SetEnergy(9800);
    vessel->AddPelluxEnergy(500);
    EXPECT_EQ(emergencyStore->GetAmount(), 10000);
    EXPECT_EQ(mainStore->GetAmount(), 40300);
    const auto save = ReadSave(SavePath());
    EXPECT_EQ(save["emergencyPellux"].get<double>(), 10000);
    EXPECT_EQ(save["mainPellux"].get<double>(), 40300);

    // Both full: nothing changes and nothing is written.
    mainStore->SetEnergy(kMainCapacity);
    // The save from the first half is deleted, so a file found afterwards could only come from the
    // second call. The emergency store is already full from that first half.
    std::filesystem::remove(SavePath());
    vessel->AddPelluxEnergy(500);
    EXPECT_EQ(mainStore->GetAmount(), kMainCapacity);
    EXPECT_EQ(emergencyStore->GetAmount(), kEmergencyCapacity);
    EXPECT_FALSE(SaveExists());
}

TEST_F(VesselTest, EnergyComesFromTheStoreThatEmergencyModeSelects) {
    emergencyStore->SetEnergy(300);
    EXPECT_TRUE(vessel->TakePelluxEnergy(1000));
    EXPECT_EQ(mainStore->GetAmount(), kMainCapacity - 1000);
    vessel->SetEmergencyMode(true);
    // One unit more than the selected store holds is refused outright; the shortfall is not drawn
    // from the main store, although that one has plenty.
    EXPECT_FALSE(vessel->TakePelluxEnergy(301));
    EXPECT_EQ(emergencyStore->GetAmount(), 300);
    EXPECT_TRUE(vessel->TakePelluxEnergy(300));
    EXPECT_EQ(emergencyStore->GetAmount(), 0);
    EXPECT_EQ(mainStore->GetAmount(), kMainCapacity - 1000);
}

TEST_F(VesselTest, TheEnergyPanelFollowsTheStores) {
    world_->RunFrame();
    // 50000 - 12500 leaves 37500, which is 0.75 of capacity; further down 9000 of 10000 gives 0.9.
    // No frame runs between taking and reading, so the bars follow within the call.
    mainStore->TakeEnergy(12500);
    EXPECT_FLOAT_EQ(pelluxPanel->mainPellux->Value(), 0.75f);
    EXPECT_FLOAT_EQ(bars->playerPellux->Value(), 0.75f);
    EXPECT_EQ(pelluxPanel->mainPellux->maxValue, 50000);
    EXPECT_EQ(pelluxPanel->mainPellux->progressBarType, ProgressBar::ProgressBarType::DisplayAmount);
    emergencyStore->TakeEnergy(1000);
    EXPECT_FLOAT_EQ(bars->emergencyPellux->Value(), 0.9f);
    // The flight interface shows only the store in use.
    vessel->SetEmergencyMode(true);
    EXPECT_TRUE(bars->emergencyPellux->gameObject()->activeSelf());
    EXPECT_FALSE(bars->playerPellux->gameObject()->activeSelf());
    vessel->SetEmergencyMode(false);
    EXPECT_FALSE(bars->emergencyPellux->gameObject()->activeSelf());
    EXPECT_TRUE(bars->playerPellux->gameObject()->activeSelf());
}

// A point costs 0.05 energy, so 100 points cost 5. With 4 in the store the repair is refused whole
// rather than done in part.
TEST_F(VesselTest, RepairsCostFiveHundredthsOfAPointAndNeedTheEnergy) {
    vessel->health = 900;
    mainStore->SetEnergy(4);
    vessel->AddHealth(100);
    EXPECT_EQ(vessel->health, 900);
    EXPECT_EQ(mainStore->GetAmount(), 4);

    mainStore->SetEnergy(1000);
    vessel->AddHealth(100);
    EXPECT_EQ(vessel->health, 1000);
    EXPECT_EQ(mainStore->GetAmount(), 995);

    // Only the missing points are paid for.
    vessel->health = 600;
    // From 600 to the maximum of 1000 is 400 points, costing 20: 995 - 20 = 975.
    vessel->SelfRepair();
    EXPECT_EQ(vessel->health, 1000);
    EXPECT_EQ(mainStore->GetAmount(), 975);
}

// Damage is ignored while starting up and again in siege mode, so a vessel that has just been
// killed takes no more.
TEST_F(VesselTest, DamageCountsOnlyWhenOperatingAndKillsIntoSiegeMode) {
    vessel->TakeDamage(300, "while starting up");
    EXPECT_EQ(vessel->health, 1000);
    vessel->SetVornakState(State::On);
    vessel->TakeDamage(300, "hit");
    EXPECT_EQ(vessel->health, 700);
    EXPECT_TRUE(vessel->IsAlive());
    vessel->TakeDamage(750, "fatal");
    // Health is not clamped at zero: 700 - 750 leaves -50. The repair below starts from there, so
    // 500 points bring it to 450 and not 500.
    EXPECT_EQ(vessel->health, -50);
    EXPECT_FALSE(vessel->IsAlive());
    EXPECT_TRUE(vessel->SiegeMode());
    vessel->TakeDamage(100, "in siege mode");
    EXPECT_EQ(vessel->health, -50);
    // A repair brings it back to life.
    vessel->AddHealth(500);
    EXPECT_EQ(vessel->health, 450);
    EXPECT_TRUE(vessel->IsAlive());
}

// The target is health over maximum, 500 / 1000 = 0.5. The bar is set to 1 by hand to open a gap
// of 0.5 for it to close.
TEST_F(VesselTest, TheHealthBarEasesTowardTheHealth) {
    vessel->SetHealthBar(bars->playerHealth.get());
    vessel->health = 500;
    vessel->UpdateHealthBar();
    EXPECT_FLOAT_EQ(vessel->lifeBarValue, 0.5f);
    bars->playerHealth->SetValue(1);
    world_->RunFrame();
    // One frame of 1/60 s moves a thirtieth of the way.
    EXPECT_NEAR(bars->playerHealth->Value(), 1 - 0.5f / 30, 1e-5);
    // Moving a thirtieth of the remaining gap per frame, 300 frames leave about 0.00002 of the
    // original 0.5, well inside the tolerance.
    world_->RunFor(5);
    EXPECT_NEAR(bars->playerHealth->Value(), 0.5f, 1e-3);
}

TEST_F(VesselTest, SetUpLoadsTheRecordInOrderAndPowersUp) {
    VORNAKConfig record = NewRecord();
    // Far above capacity on purpose: loading has to clamp it to 50000, while the 2500 below fits
    // and must arrive unchanged.
    record.mainPellux = 999999;
    record.emergencyPellux = 2500;
    record.flightMode = VORNAK_FlightMode::Fast;
    record.lightsOn = true;
    record.timeDifference = vk::TimeSpan::FromDays(3).Ticks();
    // Placing the vessel at the present applies the present's own date, so it agrees with the offset.
    record.Present->useRealTime = false;
    record.Present->SetDateTime(Now() - vk::TimeSpan::FromDays(3));
    record.Future->location.name = "Mars";
    record.Past->location.name = "Venus";
    // Emergency mode is the one setting here that set-up does not carry over; the record kept by
    // the vessel has it off.
    record.emergencyMode = true;
    vessel->SetUp(record);
    EXPECT_EQ(mainStore->GetAmount(), kMainCapacity);
    EXPECT_EQ(emergencyStore->GetAmount(), 2500);
    EXPECT_EQ(vessel->FlightMode(), VORNAK_FlightMode::Fast);
    EXPECT_TRUE(vessel->Lights());
    EXPECT_EQ(terminal->timeDifference, vk::TimeSpan::FromDays(3));
    EXPECT_EQ(terminal->GetFuture().location.name, "Mars");
    EXPECT_EQ(terminal->GetPast().location.name, "Venus");
    EXPECT_FALSE(vessel->config->emergencyMode);
    // The read-outs have their texts.
    EXPECT_NE(monitor->futureText.find("Mars"), std::string::npos);
    EXPECT_NE(monitor->pastText.find("Venus"), std::string::npos);

    // The stores, modes and places are in force as soon as SetUp returns, but the vessel reaches
    // On only after a frame has run.
    world_->RunFrame();
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_TRUE(vessel->IsOn());
    EXPECT_TRUE(vessel->config->poweredOn);
    EXPECT_EQ(vessel->lifeBar.get(), bars->playerHealth.get());
    EXPECT_TRUE(interior->poweredOn);
}

// A refused record must not stay behind, so the vessel's config is still empty after the throw.
TEST_F(VesselTest, SetUpRefusesARecordWithoutItsPlaces) {
    VORNAKConfig record = NewRecord();
    record.Present.reset();
    EXPECT_THROW(vessel->SetUp(record), std::runtime_error);
    EXPECT_FALSE(vessel->config.has_value());
}

TEST_F(VesselTest, ShutdownPowersDownSavesAndEndsOff) {
    StartVessel(NewRecord());
    auto* hum = interior->gameObject()->AddComponent<vk::AudioSource>();
    interior->mainConsoleHum = hum;
    std::filesystem::remove(SavePath());

    vessel->StartRoutine(vessel->Shutdown());
    // The state changes as soon as the routine is started, before any frame runs.
    EXPECT_EQ(vessel->vornakState(), State::ShutingDown);
    // The checks at 4.9 s and 5.1 s bracket the end of the shutdown. The save comes only with that
    // end, so no file may exist at the first check.
    world_->RunFor(4.9);
    EXPECT_EQ(vessel->vornakState(), State::ShutingDown);
    EXPECT_FALSE(SaveExists());
    EXPECT_FALSE(interior->poweredOn);  // the hum faded out after 3.5 s
    EXPECT_TRUE(hum->mute());
    world_->RunFor(0.2);
    EXPECT_EQ(vessel->vornakState(), State::Off);
    EXPECT_FALSE(vessel->IsOn());
    EXPECT_TRUE(SaveExists());
}

// The threshold includes its own value: with a maximum of 1000, 251 does not flash and 250 does.
TEST_F(VesselTest, SelfRepairButtonFlashesAtAQuarterOfMaximumHealth) {
    auto* go = vk::GameObject::Create("SelfRepair");
    auto* graphic = go->AddComponent<vk::Graphic>();
    // The resting colour has no red, so any red seen later comes from the flashing. Once health is
    // back, exactly this colour must return.
    graphic->color = vk::Color(0, 0, 1, 1);
    auto* button = go->AddComponent<SelfRepairButton>();
    vessel->health = 251;
    world_->RunFor(0.1);
    EXPECT_FALSE(button->flashing());
    vessel->health = 250;
    world_->RunFor(0.35);
    EXPECT_TRUE(button->flashing());
    EXPECT_GT(graphic->color.r, 0.1f);
    vessel->health = 1000;
    world_->RunFor(0.3);
    EXPECT_FALSE(button->flashing());
    EXPECT_EQ(graphic->color, vk::Color(0, 0, 1, 1));
}

// Runs without the fixture and builds its own world, so it sees the values the template itself
// gives, not ones a test has set.
TEST(VesselTemplate, ANewVesselStartsFullAndCanMakeSeveralTrips) {
    vk::Log::SetEcho(false);
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::GameObject* go = vk::Templates::Instantiate("VORNAK");
    ASSERT_NE(go, nullptr);
    auto* vessel = go->GetComponent<VORNAK>();
    ASSERT_NE(vessel, nullptr);
    // Both stores are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(vessel->mainPellux && vessel->emergencyPellux);
    EXPECT_EQ(vessel->destionationTerminal.get(), go->GetComponent<DestinationTerminal>());
    // A new save's 50000 and 10000 fit.
    EXPECT_GE(vessel->mainPellux->GetCapacity(), 50000);
    EXPECT_GE(vessel->emergencyPellux->GetCapacity(), 10000);
    // Twice the travel cost is what a Fast trip takes, so a full main store must cover at least
    // five of those. At a cost of 1000 that would need 10000.
    EXPECT_GE(vessel->mainPellux->GetCapacity() / (2 * vessel->travelCost), 5);
    EXPECT_EQ(vessel->powerCurve.Evaluate(1), 1.0f);
    EXPECT_EQ(vessel->powerCurve.Evaluate(0), 0.0f);
    EXPECT_GT(vessel->maxHealth, 0);
    EXPECT_EQ(vessel->health, vessel->maxHealth);
    // No frame has run and SetUp has not been called, so the vessel is still in its first state.
    EXPECT_EQ(vessel->vornakState(), VORNAK_State::StartingUp);
    vk::Log::SetEcho(true);
}

}  // namespace

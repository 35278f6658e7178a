// Tests of the travel sequences: take-off and its cost, cancelling, committing the destination, the fast
// return, the quick hop, monuments and the interior swap.
#include "content/persistence/ExtraContentCatalogue.h"
#include "engine/core/Files.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "src/cameras/CameraManager.h"
#include "src/core/PatronMonument.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/persistence/ExtraContent.h"
#include "src/vortex/TimeVortex.h"
#include "tests/src/core/TravelFixture.h"

namespace {

using State = VORNAK_State;

// The vessel powered up at the default place over the Earth, with its sequences running for real and the
// session's time vortex beside it.
class TravelTest : public TravelFixture {
protected:
    // The vessel starts only after the base fixture is whole. A fatal assertion in the base SetUp
    // returns from that function alone, so the check below stops this one from using objects that
    // were not made.
    void SetUp() override {
        TravelFixture::SetUp();
        if (HasFatalFailure()) return;
        vessel->travels = true;
        vk::Templates::Instantiate("TimeVortex");
        StartVessel(NewRecord());
    }

    // The modes are set before the levers, so the sequence starts with them in force. The
    // handbrake moves while the throttle is still at 0, which starts nothing; the throttle passing
    // 0.5 is then the single move that begins the take-off.
    void TakeOff(VORNAK_FlightMode mode, bool emergency) {
        vessel->SetFlightMode(mode);
        vessel->SetEmergencyMode(emergency);
        vessel->SetHandbrake(BrakeLevel::Vortex);
        vessel->SetSpaceThrottle(1);
    }

    // The content catalogue as the first scene authors it.
    static void Catalogue() {
        vk::BuildScope scope;
        auto* content = vk::GameObject::Create("ExtraContentManager")->AddComponent<ExtraContentManager>();
        *content->extraContent = AuthoredExtraContent();
    }
};

// Emergency mode overrides the flight mode: both emergency rows take 21.3 s and cost 500 from the
// emergency store. Without it, Standard takes 12.3 s for 1000 and Fast 5.85 s for 2000, both from
// the main store.
TEST_F(TravelTest, TakeOffEntersTheVortexAfterTheModesSequenceAndPaysOnce) {
    struct Case {
        VORNAK_FlightMode mode;
        bool emergency;
        double seconds;  // from the lever to InVortex
        double mainCost, emergencyCost;
    } cases[] = {
        {VORNAK_FlightMode::Standard, false, 0.5 + 0.1 + 1.5 + 7.2 + 3, 1000, 0},
        {VORNAK_FlightMode::Fast, false, 0.5 + 0.1 + 0.25 + 5, 2000, 0},
        {VORNAK_FlightMode::Standard, true, 0.5 + 0.1 + 1.5 + 16.2 + 3, 0, 500},
        {VORNAK_FlightMode::Fast, true, 0.5 + 0.1 + 1.5 + 16.2 + 3, 0, 500},
    };
    // The rows share one vessel and its stores are not refilled, so each row measures its price
    // against amounts read at its own start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const double main = mainStore->GetAmount(), spare = emergencyStore->GetAmount();
        TakeOff(c.mode, c.emergency);
        // The two checks bracket the moment of entry by a tenth of a second on each side: for the
        // first row the vessel is still taking off at 12.2 s and is in the vortex at 12.4 s.
        world_->RunFor(c.seconds - 0.1);
        EXPECT_EQ(vessel->vornakState(), State::TakingOff);
        EXPECT_LT(shell->Opacity(), 0.1f);
        world_->RunFor(0.2);
        EXPECT_EQ(vessel->vornakState(), State::InVortex);
        // Read after entry, these differences show a second charge as well as a missing one. The
        // zero in each row proves that the other store was left alone.
        EXPECT_DOUBLE_EQ(main - mainStore->GetAmount(), c.mainCost);
        EXPECT_DOUBLE_EQ(spare - emergencyStore->GetAmount(), c.emergencyCost);
        // Inside, the vessel rides in the vortex with a solid shell and the time column's loop playing.
        EXPECT_EQ(vessel->transform()->parent(), TimeVortex::Instance()->transform());
        EXPECT_FLOAT_EQ(shell->Opacity(), 1.0f);
        EXPECT_TRUE(interior->timeColumn->Running());
        EXPECT_FALSE(vessel->TakeOffRunning());

        // Landing back in space ends On, out of the vortex.
        vessel->SetSpaceThrottle(0);
        // The wait has to outlast the landing of the slowest mode, as all four rows share it.
        world_->RunFor(21);
        EXPECT_EQ(vessel->vornakState(), State::On);
        EXPECT_EQ(vessel->transform()->parent(), nullptr);
        // Puts the brake back so that the next row starts from rest, with the throttle already at
        // 0.
        vessel->SetHandbrake(BrakeLevel::Fixed);
    }
}

// 999 is one unit short of the standard price of 1000, so this is the closest refusal. Nothing is
// taken in part: the store still holds 999 afterwards.
TEST_F(TravelTest, TooLittleEnergyRefusesTheTakeOffAndARetryWorksAfterARefill) {
    mainStore->SetEnergy(999);
    TakeOff(VORNAK_FlightMode::Standard, false);
    // The lever cues are over by the time the price is due; the warning sounds then.
    world_->RunFor(0.45);
    // The count is taken at 0.45 s and compared at 0.55 s, on either side of the 0.5 s at which
    // the price falls due, so the one extra sound can only be the warning.
    const int cues = effects->oneShotCount();
    world_->RunFor(0.1);
    EXPECT_EQ(effects->oneShotCount(), cues + 1);
    world_->RunFor(0.5);
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_FALSE(vessel->TakeOffRunning());
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), 999);

    mainStore->SetEnergy(5000);
    // Lowering and raising the lever asks for a new take-off. A second later the price is paid,
    // 5000 - 1000 = 4000, while the vortex is still more than eleven seconds away.
    vessel->SetSpaceThrottle(0);
    vessel->SetSpaceThrottle(1);
    world_->RunFor(1);
    EXPECT_EQ(vessel->vornakState(), State::TakingOff);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), 4000);
}

TEST_F(TravelTest, ThrottleDownWhileTakingOffReturnsToOnWithASolidShellAndNoRefund) {
    TakeOff(VORNAK_FlightMode::Standard, false);
    // Four seconds lies after the payment at about 0.5 s and well before entry at 12.3 s, so the
    // cancel meets a sequence that is paid for and running.
    world_->RunFor(4);
    ASSERT_EQ(vessel->vornakState(), State::TakingOff);
    const double paid = mainStore->GetAmount();
    vessel->SetSpaceThrottle(0.3f);
    // The state is On as soon as the setter returns, with no frame in between; the shell and the
    // time column are given the next second to settle.
    EXPECT_EQ(vessel->vornakState(), State::On);
    world_->RunFor(1.05);
    EXPECT_FLOAT_EQ(shell->Opacity(), 1.0f);
    // By the end of this wait 17.05 s have passed since the lever moved, beyond the 12.3 s of a
    // full take-off, so a sequence that was still alive would have entered the vortex.
    EXPECT_FALSE(interior->timeColumn->Running());
    // The stopped take-off never reaches the vortex, and the price stays paid.
    world_->RunFor(12);
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), paid);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), kMainCapacity - 1000);
}

// Landing commits the destination: the old present heads the history only when it had a date and a name.
TEST_F(TravelTest, LandingPutsAValidPresentAtTheHeadOfTheHistory) {
    // A present lacking either its date or its name leaves both the history and the past
    // untouched, yet the landing itself still goes through.
    struct Case {
        bool dated, named;
        size_t rows;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dated << c.named);
        vessel->config->History.clear();
        SpaceTimeLocation present = Place("Space", 1, 2, 300000);
        present.useRealTime = false;
        present.dateTime = c.dated ? JsonDateTime(vk::DateTime(1999, 1, 2, 3, 4, 5, vk::DateTimeKind::Utc)) : JsonDateTime();
        if (!c.named) present.location.name.clear();
        terminal->SetPresent(present);
        // Kept from before the landing, so the rows with an invalid present can show that the past
        // did not move.
        const SpaceTimeLocation past = terminal->GetPast();
        terminal->SetFuture(Place("Space", -10, 30, 500000));

        // Setting the state by hand skips the take-off and its price, so the test covers the
        // landing alone.
        vessel->SetVornakState(State::InVortex);
        vessel->Materialize();
        EXPECT_TRUE(vessel->GoingToFuture());
        vessel->Materialize();  // ignored while the first runs
        world_->RunFor(21);
        // This has to be fatal on a mismatch, because front() on an empty history is undefined.
        ASSERT_EQ(vessel->config->History.size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(vessel->config->History.front().location, present.location);
            EXPECT_EQ(terminal->GetPast().location, present.location);
        } else {
            EXPECT_EQ(terminal->GetPast().location, past.location);
        }
        // The destination becomes the present by copy of its place; the future keeps it too, so
        // the two agree after landing.
        EXPECT_EQ(terminal->GetPresent().location, terminal->GetFuture().location);
        EXPECT_EQ(vessel->vornakState(), State::On);
        EXPECT_FALSE(vessel->GoingToFuture());
        // The arrival is saved.
        EXPECT_EQ(saves->ReadConfig()->History.size(), c.rows);
    }
}

TEST_F(TravelTest, FastReturnLandsAtThePastPlaceWithoutStayingInTheVortex) {
    // The past is put in both the terminal and the record, so the two agree whichever one the
    // return reads.
    terminal->SetPast(Place("Space", 20, -40, 600000));
    vessel->config->Past = terminal->GetPast();
    vessel->FastReturn();
    double inVortex = 0;
    // Steps frame by frame because a brief pass through InVortex would be missed by checking only
    // at the end. The limit of 0.1 s allows about six frames at 1/60 s.
    for (double t = 0; t < 15; t += 1.0 / 60) {
        world_->RunFrame();
        if (vessel->vornakState() == State::InVortex) inVortex += 1.0 / 60;
    }
    EXPECT_LT(inVortex, 0.1);
    EXPECT_EQ(vessel->vornakState(), State::On);
    EXPECT_EQ(vessel->FlightMode(), VORNAK_FlightMode::Fast);
    EXPECT_FLOAT_EQ(vessel->SpaceThrottle(), 0);
    EXPECT_EQ(vessel->Handbrake(), BrakeLevel::Fixed);
    EXPECT_FALSE(vessel->skipVortex);
    // One Fast take-off costs 2000, so the return is paid for like an ordinary trip in that mode.
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), kMainCapacity - 2000);
    ASSERT_TRUE(vessel->FixedLocation().has_value());
    // The fixed position holds latitude, longitude and altitude in that order, the same numbers
    // given to Place above.
    EXPECT_EQ(vessel->FixedLocation()->position, Vec3d(20, -40, 600000));
}

TEST_F(TravelTest, AQuickHopInTheUniverseStaysWithinTwoDiametersAndMovesWithTheBody) {
    // A fixed seed makes the random destination the same on each run.
    vk::Random::InitState(7);
    AstroBody* planet = universe->FindAstroBody(saves->defaultPlanet);
    ASSERT_NE(planet, nullptr);
    const double paid = mainStore->GetAmount();
    vessel->RequestQuickHop();
    EXPECT_FALSE(vessel->hopEnabled);
    vessel->RequestQuickHop();  // one at a time
    // The wait adds up to 10.55 s, the last 0.2 s being slack after the hop's two stages.
    // hopEnabled stays false until the hop is over.
    world_->RunFor(5.35 + 5 + 0.2);
    EXPECT_TRUE(vessel->hopEnabled);
    EXPECT_EQ(vessel->vornakState(), State::On);
    // The distance runs from centre to centre: two diameters are four radii, so the vessel may be
    // up to three radii above the surface.
    EXPECT_LE(Vec3d::Distance(twin->Position(), planet->Position()), planet->diameter * 2);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), paid);
}

TEST_F(TravelTest, TheOldestUnvisitedMonumentWinsAndTiesGoToTheLowerPriority) {
    EXPECT_EQ(vessel->GetOldestNotVisitedMonument(), nullptr);
    struct Standing {
        float since;
        int priority;
    };
    // The monuments come back in the order they were listed, so `chosen` is an index into this
    // vector.
    auto place = [](std::initializer_list<Standing> standings) {
        std::vector<PatronMonument*> made;
        for (const Standing& s : standings) {
            auto* m = vk::GameObject::Create("Monument")->AddComponent<PatronMonument>();
            m->notVisitedSince = s.since;
            m->priority = s.priority;
            made.push_back(m);
        }
        return made;
    };
    // In the first row 9 beats 3 and 4 in spite of its higher priority number, so age comes first.
    // In the last row the two infinite ages tie and priority 2 beats 3, while the monument with
    // priority 0 loses on age.
    struct Case {
        std::initializer_list<Standing> monuments;
        size_t chosen;
    } cases[] = {
        {{{3, 0}, {9, 5}, {4, 0}}, 1},
        // 9.2 and 9.7 share their whole part: the lower priority wins though it is younger.
        {{{9.7f, 4}, {9.2f, 1}}, 1},
        {{{9.7f, 1}, {9.2f, 4}}, 0},
        {{{INFINITY, 3}, {INFINITY, 2}, {5, 0}}, 1},
    };
    for (const Case& c : cases) {
        // The previous row's monuments must go at once, or they would compete in this row's
        // search.
        for (PatronMonument* m : vk::FindObjectsOfType<PatronMonument>()) vk::DestroyImmediate(m->gameObject());
        const std::vector<PatronMonument*> made = place(c.monuments);
        EXPECT_EQ(vessel->GetOldestNotVisitedMonument(), made[c.chosen]) << c.chosen;
    }
    // A hop round a monument lands 3 to 10 metres from it on the level.
    for (int i = 0; i < 50; ++i) {
        // Fifty draws sample the random ring; the 1e-4 margin absorbs single-precision rounding in
        // the distance.
        const vk::Vector3 p = vessel->GetRandomPositionAround({10, 2, -4});
        const float d = vk::Vector3::Distance(p, {10, 2, -4});
        EXPECT_GE(d, 3 - 1e-4f);
        EXPECT_LE(d, 10 + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 2);
    }
}

TEST_F(TravelTest, AnInteriorTheCatalogueCannotBuildChangesAndSavesNothing) {
    Catalogue();
    vessel->SaveInfo();
    const std::optional<std::string> before = vk::Files::ReadAllText(SavePath());
    ASSERT_TRUE(before.has_value());
    // The record now differs from the file, so an unwanted save would change the file's text and
    // fail the last comparison.
    vessel->config->name = "Unsaved";
    vessel->SetInterior("No Such Room");
    world_->RunFor(1);
    EXPECT_EQ(vessel->config->interiorName, "Classic");
    EXPECT_EQ(vessel->interior.get(), interior);
    EXPECT_TRUE(interior->gameObject()->activeInHierarchy());
    EXPECT_EQ(vk::Files::ReadAllText(SavePath()), before);
}

TEST_F(TravelTest, ANewInteriorTakesTheWalkingPlayerToItsSpawnPointAndIsSaved) {
    Catalogue();
    auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    cameras->SetActiveCamera(CameraManager::GameCamera::Interior);
    // The player starts as a child of the old room, so the swap has to move it to the new one
    // before the old room can go.
    vk::GameObject* walker = vk::GameObject::Create("VORNAKPlayer", interior->transform());
    auto* player = walker->AddComponent<VORNAKPlayer>();
    auto* body = walker->AddComponent<vk::Rigidbody>();
    world_->RunFrame();

    vessel->SetInterior("Copper");
    world_->RunFrames(4);
    ASSERT_NE(vessel->interior.get(), nullptr);
    // From here on `interior` still points at the old room and serves only for comparing
    // addresses; the new room is reached through the vessel.
    EXPECT_NE(vessel->interior.get(), interior);
    EXPECT_EQ(vessel->interior->gameObject()->name(), "Interior Copper");
    EXPECT_EQ(player->transform()->parent(), vessel->interior->transform());
    // Local positions can be compared directly because the player is now a child of the new room.
    EXPECT_EQ(player->transform()->localPosition(), vessel->interior->spawnPoint->localPosition());
    // Held still while the room appears, free to walk a tenth of a second later.
    EXPECT_TRUE(body->isKinematic());
    world_->RunFor(0.15);
    EXPECT_FALSE(body->isKinematic());
    // Seen from the walking view, the new room shows at once.
    EXPECT_TRUE(vessel->interior->Visible());
    EXPECT_EQ(saves->ReadConfig()->interiorName, "Copper");
}

}  // namespace

// A world with a scratch data folder, a save manager over a small catalogue, and a vessel wired to an
// interior, a monitor with an energy panel, and the flight interface's bars.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/text/WallClock.h"
#include "src/core/PelluxDeposit.h"
#include "src/core/VORNAK.h"
#include "src/hud/HealthBars.h"
#include "src/hud/PelluxPanel.h"
#include "src/interior/ConsoleMenu.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/StarData.h"
#include "tests/src/DumpValue.h"
#include "tests/src/ScratchWorldFixture.h"

// A vessel whose travel sequences count their starts, so the lever logic can be watched alone; with
// `travels` set they also run.
class RecordingVessel : public VORNAK {
public:
    // Each counter goes up before the `travels` check, so a start is counted whether or not the
    // sequence behind it runs.
    int dematerialize = 0, cancel = 0, materialize = 0;
    bool travels = false;
    void Dematerialize() override {
        ++dematerialize;
        if (travels) VORNAK::Dematerialize();
    }
    void CancelDemat() override {
        ++cancel;
        if (travels) VORNAK::CancelDemat();
    }
    void Materialize() override {
        ++materialize;
        if (travels) VORNAK::Materialize();
    }
    // Clears the counts and leaves `travels` as it was, so a test can switch travel on once and
    // then count several phases separately.
    void ResetCounts() { dematerialize = cancel = materialize = 0; }
};

// Set-up builds the catalogue and the save manager first and the vessel after them. The vessel
// then has its parts but no record yet: a test either calls StartVessel with a record, which also
// brings it to On, or assigns `config` itself and works on a vessel that was never started.
class VesselTest : public ScratchWorldTest {
protected:
    // NewRecord writes the same two amounts as literals. Change them together, or a started
    // vessel's record no longer matches what its stores can hold.
    static constexpr double kMainCapacity = 50000;
    static constexpr double kEmergencyCapacity = 10000;

    VesselTest() : ScratchWorldTest("vk-vessel") {}

    void SetUp() override {
        ScratchWorldTest::SetUp();
        // A fatal failure inside the base set-up returns from that function alone. Without this
        // check the code below would go on with a world that may not have been made.
        if (HasFatalFailure()) return;
        // Dates made by the records and the game clock read the same "now".
        vk::WallClock::SetProvider([] { return vk::World::Get().clock().UtcNowTicks(); });

        // The two bodies are linked both ways: Earth names the Sun as its parent and its star, and
        // the Sun lists Earth among its children. The links come from get(), so the fixture's
        // unique_ptr members stay the owners and must outlive whatever uses the catalogue.
        sun = std::make_unique<StarData>();
        sun->astroName = "Sun";
        sun->astroKind = AstroKind::Star;
        earth = std::make_unique<AstroBodyData>();
        earth->astroName = "Earth";
        earth->astroKind = AstroKind::Planet;
        earth->parent = sun.get();
        earth->parentStar = sun.get();
        earth->hasSurfaceScene = true;
        earth->surfaceSceneName = "Earth Surface";
        earth->latitudeSurfaceScene = 10.3f;
        earth->longitudeSurfaceScene = -20.7f;
        sun->childs.push_back(earth.get());
        saves = vk::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        saves->starsList = {sun.get()};
        saves->defaultPlanet = earth.get();

        BuildVessel();
    }

    // The store hangs under `parent` and starts full, because the amount is set to the capacity. A
    // test that needs another level calls SetEnergy afterwards.
    static PelluxDeposit* Store(vk::GameObject* parent, const char* name, double capacity) {
        auto* store = vk::GameObject::Create(name, parent->transform())->AddComponent<PelluxDeposit>();
        store->capacity = capacity;
        store->amount = capacity;
        return store;
    }
    static ProgressBar* Bar(const char* name) {
        return vk::GameObject::Create(name)->AddComponent<ProgressBar>();
    }
    // 4410 samples in one channel at 44100 a second make a cue of 0.1 seconds.
    static vk::AudioClipPtr Clip(const char* name) { return vk::AudioClip::Create(name, 4410, 1, 44100); }

    void BuildVessel() {
        // Stays open until the function returns, so the objects below are created and linked to
        // each other within one scope.
        vk::BuildScope scope;
        vk::GameObject* go = vk::GameObject::Create("VORNAK");
        terminal = go->AddComponent<DestinationTerminal>();
        vessel = go->AddComponent<RecordingVessel>();
        vessel->maxHealth = 1000;
        vessel->health = 1000;
        vessel->maxPower = 1000000;
        // A flat curve of 1 drops out of the power product. In Fast mode at throttle 0.55, for
        // example, power is 1000000 * 1 * 10000. A test about the curve itself puts in its own.
        vessel->powerCurve = vk::AnimationCurve::Constant(0, 1, 1);
        // The chained assignment gives the vessel and the fixture the same store, so a test reads
        // from `mainStore` exactly what the vessel has spent.
        vessel->mainPellux = mainStore = Store(go, "MainPellux", kMainCapacity);
        vessel->emergencyPellux = emergencyStore = Store(go, "EmergencyPellux", kEmergencyCapacity);

        vk::GameObject* room = vk::GameObject::Create("Interior");
        interior = room->AddComponent<VORNAKInterior>();
        interior->effects = effects = room->AddComponent<vk::AudioSource>();
        // Keeps the source quiet until something plays through it. The throttle tests compare its
        // one-shot count before and after a change.
        effects->SetPlayOnAwake(false);
        interior->handbrake = Clip("handbrake");
        interior->throttleUp = Clip("throttleUp");
        interior->throttleDown = Clip("throttleDown");
        interior->lowFuelWarning = Clip("lowFuelWarning");
        interior->timeColumn = room->AddComponent<TimeColumn>();
        vessel->interior = interior;

        vk::GameObject* screen = vk::GameObject::Create("Monitor");
        monitor = screen->AddComponent<VORNAKMonitor>();
        monitor->consolePanel = screen->AddComponent<ConsoleMenu>();
        pelluxPanel = screen->AddComponent<PelluxPanel>();
        // Reaches through the console panel assigned just above, so that assignment has to come
        // first.
        monitor->consolePanel->pellux = pelluxPanel;
        pelluxPanel->mainPellux = Bar("ConsoleMain");
        pelluxPanel->emergencyPellux = Bar("ConsoleEmergency");
        // Monitor and vessel refer to each other, and both directions have to be set by hand here.
        monitor->vornak = vessel;
        vessel->monitor = monitor;

        // The flight interface gets bars of its own, apart from the console's pair, so the two
        // displays of the same stores can be checked independently.
        bars = vk::GameObject::Create("HealthBars")->AddComponent<HealthBars>();
        bars->playerHealth = Bar("Health");
        bars->playerPellux = Bar("FlightMain");
        bars->emergencyPellux = Bar("FlightEmergency");
    }

    // The record of a new save: real-time places at the default place, full start amounts.
    VORNAKConfig NewRecord() const {
        VORNAKConfig r;
        r.name = "Test Ship";
        r.mainPellux = 50000;
        r.emergencyPellux = 10000;
        // Future and Past are constructed from *Present, so Present must be assigned before them.
        r.Present = saves->DefaultSpaceTimeLocation();
        r.Future = SpaceTimeLocation(*r.Present);
        r.Past = SpaceTimeLocation(*r.Present);
        r.camouflageCircuitMode = VORNAKConfig::CamouflageCircuitMode::Factory;
        return r;
    }

    // Set up from `record` and run frames until the start routine has powered the vessel up.
    void StartVessel(const VORNAKConfig& record) {
        vessel->SetUp(record);
        // The start routine advances with the frames and not inside SetUp, so the state can be
        // checked only after some have run.
        world_->RunFrames(3);
        // A failed ASSERT leaves this helper and not the test that called it.
        ASSERT_EQ(vessel->vornakState(), VORNAK_State::On);
    }

    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    // The save file as it stands (null when there is none).
    DumpValue SavedFile() const {
        return ParseDump(vk::Files::ReadAllText(SavePath()).value_or("null"));
    }
    vk::DateTime Now() const { return vk::DateTime(world_->clock().UtcNowTicks(), vk::DateTimeKind::Utc); }
    // The provider installed in SetUp reads this same clock, so moving it also moves the dates
    // that records make for themselves.
    void SetNow(const vk::DateTime& utc) { world_->virtualClock()->SetUtcNowTicks(utc.Ticks()); }

    std::unique_ptr<StarData> sun;
    std::unique_ptr<AstroBodyData> earth;
    // From here on the members are plain pointers to components that belong to their game objects.
    // They are null until SetUp has run and are not deleted here.
    SaveManager* saves = nullptr;
    RecordingVessel* vessel = nullptr;
    DestinationTerminal* terminal = nullptr;
    PelluxDeposit* mainStore = nullptr;
    PelluxDeposit* emergencyStore = nullptr;
    VORNAKInterior* interior = nullptr;
    vk::AudioSource* effects = nullptr;
    VORNAKMonitor* monitor = nullptr;
    PelluxPanel* pelluxPanel = nullptr;
    HealthBars* bars = nullptr;
};

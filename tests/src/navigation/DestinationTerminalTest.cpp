// Tests of the destination terminal: deep copies, composing destinations, presets and the game clock.
#include <functional>
#include "engine/text/TimeZone.h"
#include "src/universe/UniverseManager.h"
#include "tests/src/core/VesselFixture.h"

namespace {

// Exercises the destination terminal on a vessel started from a record, with a clock the tests can
// set and advance. The terminal reads and writes the Past, Present and Future of the vessel's
// config, and the monitor's texts show whether a change got through. Several tests put a marker
// text on the monitor first: if it survives, no refresh took place. The game clock is kept as a
// difference, wall clock minus game date, held both by the terminal and, in ticks, by the config.
const vk::DateTime kJuly(2026, 7, 1, 6, 30, 0, vk::DateTimeKind::Utc);

class TerminalTest : public VesselTest {
protected:
    // A vessel set up in game time at a named place, `behind` behind the wall clock.
    void StartInGameTime(vk::TimeSpan behind) {
        VORNAKConfig record = NewRecord();
        record.Present->useRealTime = false;
        // The present date and the stored difference have to describe the same offset, and both
        // must be in the record before the vessel starts from it.
        record.Present->SetDateTime(Now() - behind);
        record.timeDifference = behind.Ticks();
        StartVessel(record);
    }
};

TEST_F(TerminalTest, HandsOutAndTakesInDeepCopiesOnly) {
    StartVessel(NewRecord());
    SpaceTimeLocation future = terminal->GetFuture();
    future.location.name = "Changed by the caller";
    // Getters return copies: editing one must not reach the terminal's own future.
    EXPECT_NE(terminal->GetFuture().location.name, "Changed by the caller");

    SpaceTimeLocation given = terminal->GetPresent();
    given.location.name = "Given";
    terminal->SetPast(given);
    // The setter copies as well, so a later edit of the argument must show neither through the
    // terminal nor in the config.
    given.location.name = "Changed after";
    EXPECT_EQ(terminal->GetPast().location.name, "Given");
    EXPECT_EQ(vessel->config->Past->location.name, "Given");
}

TEST_F(TerminalTest, TheClockRunsNinetyDaysBehindSecondForSecond) {
    SetNow(kJuly);
    auto* universe = vk::GameObject::Create("Universe")->AddComponent<UniverseManager>();
    const vk::TimeSpan behind = vk::TimeSpan::FromDays(90);
    StartInGameTime(behind);
    // Checked after each second, so that a clock which jumps or drifts fails at the step where it
    // happens and not only at the end.
    for (int second = 0; second < 3; ++second) {
        world_->RunFor(1);
        EXPECT_EQ(terminal->gameDate, Now() - behind);
        EXPECT_EQ(terminal->GetPresent().DateTime(), Now() - behind);
        // The universe keeps its game date in local time, while the terminal keeps it in UTC.
        EXPECT_EQ(universe->gameDate, (Now() - behind).ToLocalTime());
    }
    // The read-out shows the game date, not the wall clock's.
    const vk::DateTime shown = (Now() - behind).ToLocalTime();
    EXPECT_NE(monitor->presentText.find(shown.ToString("d", vk::Culture::Device())), std::string::npos);
}

TEST_F(TerminalTest, ADestinationAheadOfTheWallClockGivesANegativeDifference) {
    StartVessel(NewRecord());
    const vk::DateTime arrival = Now() + vk::TimeSpan::FromDays(400);
    terminal->SetGameDate(arrival);
    // The difference is wall clock minus game date, so an arrival 400 days ahead gives -400 days.
    EXPECT_EQ(terminal->timeDifference, -vk::TimeSpan::FromDays(400));
    EXPECT_EQ(vessel->config->timeDifference, terminal->timeDifference.Ticks());
    // A present in real time would follow the wall clock, so the flag is cleared by hand before
    // the difference is put to use.
    vessel->config->Present->useRealTime = false;
    world_->RunFor(2);
    // Two seconds later the game date has moved on with the wall clock and is still exactly 400
    // days ahead.
    EXPECT_EQ(terminal->gameDate, Now() + vk::TimeSpan::FromDays(400));
    terminal->SetRealTime();
    EXPECT_EQ(terminal->timeDifference, vk::TimeSpan(0));
    EXPECT_EQ(vessel->config->timeDifference, 0);
}

TEST_F(TerminalTest, ARealTimeFutureFollowsTheClock) {
    StartVessel(NewRecord());
    world_->RunFor(5);
    EXPECT_TRUE(terminal->UsingRealTime());
    EXPECT_EQ(terminal->GetFuture().DateTime(), Now());
    EXPECT_EQ(terminal->GetPresent().DateTime(), Now());
}

// Only the location is replaced, by a copy of the present's. The date set beforehand has to
// survive, and so does the cleared real-time flag that came with it.
TEST_F(TerminalTest, ClearSpaceTargetKeepsTheFuturesDateAndRealTimeFlag) {
    StartVessel(NewRecord());
    terminal->SetFutureDateTime(vk::DateTime(1900, 5, 17, 8, 0, 0, vk::DateTimeKind::Utc));
    // Moves the future away from the present place first, so that the reset has something to undo.
    terminal->SetFutureCoords(1, 2, 3000);
    terminal->ClearSpaceTarget();
    const SpaceTimeLocation future = terminal->GetFuture();
    EXPECT_FALSE(future.useRealTime);
    EXPECT_EQ(future.DateTime(), vk::DateTime(1900, 5, 17, 8, 0, 0, vk::DateTimeKind::Utc));
    EXPECT_EQ(future.location, terminal->GetPresent().location);
}

TEST_F(TerminalTest, ComposingADestination) {
    StartVessel(NewRecord());
    const SpaceTimeLocation before = terminal->GetFuture();

    // Coordinates alone keep the body and the scene.
    terminal->SetFutureCoords(12.5, -3.25, 400);
    SpaceTimeLocation f = terminal->GetFuture();
    EXPECT_EQ(f.location.position, Vec3d(12.5, -3.25, 400));
    EXPECT_EQ(f.location.name, before.location.name);
    EXPECT_EQ(f.location.sceneName, before.location.sceneName);
    // The position holds metres and the monitor prints kilometres: 400 / 1000 = 0.4.
    EXPECT_NE(monitor->futureText.find("ALT: 0.4KM"), std::string::npos);

    // A surface destination is named after its scene and has no star.
    terminal->SetSurfaceAsDestination(earth.get());
    f = terminal->GetFuture();
    EXPECT_EQ(f.location.name, "Earth Surface");
    EXPECT_EQ(f.location.sceneName, "Earth Surface");
    EXPECT_EQ(f.location.starName, "");
    // The body's coordinates are floats widened to double. The expected values go through the same
    // widening, because double(10.3f) is not equal to 10.3 and the comparison is exact.
    EXPECT_EQ(f.location.position, Vec3d(double(10.3f), double(-20.7f), 0));
    EXPECT_FALSE(f.useRealTime);
    // Choosing a surface also takes over the present's date as a fixed one, with real time off.
    EXPECT_EQ(f.dateTime, terminal->GetPresent().dateTime);

    // A target puts the body back in "Space", position kept.
    terminal->SetTarget(earth.get());
    f = terminal->GetFuture();
    EXPECT_EQ(f.location.name, "Earth");
    EXPECT_EQ(f.location.starName, "Sun");
    EXPECT_EQ(f.location.sceneName, "Space");
    EXPECT_EQ(f.location.position, Vec3d(double(10.3f), double(-20.7f), 0));

    // The real-time switch saves.
    std::filesystem::remove(SavePath());
    // The save file was deleted just above, so finding one afterwards proves that this call wrote
    // it.
    terminal->UseRealTime(true);
    EXPECT_TRUE(terminal->UsingRealTime());
    EXPECT_TRUE(SaveExists());
}

// Stored dates count from the start of 1601, so anything earlier has no valid value. The last
// second of 1600 must be refused without touching the future or the monitor, and the very next
// second is accepted and stored as 0.
TEST_F(TerminalTest, ADateBefore1601ChangesNothing) {
    StartVessel(NewRecord());
    // Gives the future a known valid date, 1850, which the refused call must leave in place.
    terminal->SetFutureDateTime(vk::DateTime(1850, 1, 1, 0, 0, 0, vk::DateTimeKind::Utc));
    const SpaceTimeLocation before = terminal->GetFuture();
    monitor->futureText = "untouched";
    terminal->SetFutureDateTime(vk::DateTime(1600, 12, 31, 23, 59, 59, vk::DateTimeKind::Utc));
    EXPECT_EQ(terminal->GetFuture(), before);
    EXPECT_EQ(monitor->futureText, "untouched");
    terminal->SetFutureDateTime(vk::DateTime(1601, 1, 1, 0, 0, 0, vk::DateTimeKind::Utc));
    EXPECT_EQ(terminal->GetFuture().dateTime.value, 0);
    EXPECT_NE(monitor->futureText, "untouched");
}

TEST_F(TerminalTest, PresetsReturnTheirExactValues) {
    StartVessel(NewRecord());
    struct Case {
        const char* scene;
        std::function<void()> preset;
        Vec3d position;
        vk::Vector3 angles;
    } cases[] = {
        {"Pellux Collect", [this] { terminal->SetFlappyVORNAK(); }, Vec3d(0, double(2.407f), 0), {0, 250.029f, 0}},
        {"Zandoreth", [this] { terminal->SetGrolmBattle(); }, Vec3d(double(14.50908f), double(44.34639f), double(-53.69716f)),
         {2.442f, -110.285f, 1.959f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        c.preset();
        EXPECT_EQ(terminal->GetFutureCoordinates(), c.position);
        EXPECT_EQ(terminal->GetFutureEulerAngles(), c.angles);
        const SpaceTimeLocation f = terminal->GetFuture();
        EXPECT_EQ(f.location.name, c.scene);
        EXPECT_EQ(f.location.sceneName, c.scene);
        EXPECT_EQ(f.location.starName, "");
        EXPECT_FALSE(f.useRealTime);
    }
    // This date comes from SetGrolmBattle, the last preset to run, so the order of the cases above
    // matters.
    EXPECT_EQ(terminal->GetFuture().DateTime(), vk::DateTime(2005, 3, 26, 9, 42, 0));
    terminal->SetFlappyVORNAK();
    // The other preset brings no date of its own: it replaces the fixed 2005 date with the
    // present's.
    EXPECT_EQ(terminal->GetFuture().dateTime, terminal->GetPresent().dateTime);
}

// Two conditions are needed for a refresh: the past has a name and it is in real time. The test
// breaks the first, then meets both, then breaks the second, with a marker text showing each time
// whether the clock wrote.
TEST_F(TerminalTest, ThePastIsRefreshedByTheClockOnlyWhenValidAndInRealTime) {
    VORNAKConfig record = NewRecord();
    record.Past->location.name = "";
    StartVessel(record);
    monitor->pastText = "as given";
    world_->RunFrame();
    // A past without a name is not a valid place.
    EXPECT_EQ(monitor->pastText, "as given");
    vessel->config->Past->location.name = "Earth";
    world_->RunFrame();
    EXPECT_NE(monitor->pastText, "as given");
    monitor->pastText = "as given";
    // The name is still valid here, so the cleared flag alone has to stop the refresh.
    vessel->config->Past->useRealTime = false;
    world_->RunFrame();
    EXPECT_EQ(monitor->pastText, "as given");
}

TEST_F(TerminalTest, TimeOfDayAndDaylightSavingOfThePresent) {
    // A zone that claims daylight saving all year: a UTC date is still never in daylight-saving time.
    vk::TimeZone::SetLocal(vk::TimeZone::FromFunction([](int64_t) { return vk::TimeSpan(1, 0, 0); }, "always-dst",
                                                      [](int64_t) { return true; }));
    VORNAKConfig record = NewRecord();
    record.Present->useRealTime = false;
    StartVessel(record);
    for (const vk::DateTime& date : {kJuly, vk::DateTime(2026, 1, 15, 6, 30, 0, vk::DateTimeKind::Utc)}) {
        vessel->config->Present->SetDateTime(date);
        // 6:30 is 6 + 30/60 = 6.5 hours, read in UTC: the zone's one-hour offset must not turn it
        // into 7.5.
        EXPECT_DOUBLE_EQ(terminal->GetTimeOfDay(), 6.5);
        EXPECT_FALSE(terminal->IsDaylightSavingTime());
    }
    // The local zone is shared by the whole process, so it is put back for the tests that follow.
    vk::TimeZone::ResetLocal();
}

TEST_F(TerminalTest, UpdatePresentLocationChangesThePresentInPlace) {
    StartVessel(NewRecord());
    // No new place object is handed in: the body gives the name and the vector gives the position,
    // and the monitor's present text must follow at once, without a frame being run.
    terminal->UpdatePresentLocation(earth.get(), Vec3d(1, 2, 3));
    EXPECT_EQ(vessel->config->Present->location.position, Vec3d(1, 2, 3));
    EXPECT_EQ(vessel->config->Present->location.name, "Earth");
    EXPECT_NE(monitor->presentText.find("φ 1 λ 2"), std::string::npos);
}

}  // namespace

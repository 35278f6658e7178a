// Plays the trip-composing scenario in-process and reads what the terminal, the monitor and the panels hold.
#include <gtest/gtest.h>
#include "tests/src/InProcessScenario.h"
#include <algorithm>
#include "engine/text/Culture.h"
#include "engine/text/DateTime.h"

namespace {

// Plays a scripted trip to Mars in 1900 and then compares four state dumps written during the run.
// The terminal dump holds the composed destination, and the monitor, coordinates and time dumps
// must agree with it. No live objects are touched, so the expected values here depend on what the
// script enters.
TEST(ComposeATripScenario, MarsAPlaceAndADateIn1900ReachTheFutureAndTheMonitor) {
    InProcessScenario run("compose_a_trip.vks");
    const DumpValue future =
        run.Read("compose_a_trip-terminal.json")["components"]["DestinationTerminal"]["Future"];
    EXPECT_EQ(future["location"]["name"], "Mars");
    EXPECT_EQ(future["location"]["sceneName"], "Space");
    EXPECT_EQ(future["location"]["position"]["x"], 12.5);
    EXPECT_EQ(future["location"]["position"]["y"], -3.25);
    EXPECT_EQ(future["location"]["position"]["z"], 400000.0);
    EXPECT_EQ(future["useRealTime"], false);
    // The first 19 characters reach to the seconds and leave out whatever follows them in the
    // dump.
    EXPECT_EQ(future["date"].get<std::string>().substr(0, 19), "1900-06-01T12:30:00");

    const std::string text = run.Read("compose_a_trip-monitor.json")["components"]["VORNAKMonitor"]["futureText"];
    const vk::DateTime shown = vk::DateTime(1900, 6, 1, 12, 30, 0, vk::DateTimeKind::Utc).ToLocalTime();
    EXPECT_NE(text.find(shown.ToString("d", vk::Culture::Device()) + " 12:30:00"), std::string::npos) << text;
    EXPECT_NE(text.find("Mars"), std::string::npos) << text;

    const DumpValue coordinates = run.Read("compose_a_trip-coordinates.json")["components"]["CoordinatesPanel"];
    EXPECT_EQ(coordinates["selected"], "Mars");
    // The panel works in kilometres while the stored position is in metres: 400000 there is 400
    // here.
    EXPECT_EQ(coordinates["altitude"], 400.0);
    // Stars, their planets and the planets' moons, each right after its parent.
    const auto rows = coordinates["rows"].Items();
    // Guards the indexing below, which would be invalid on an empty list.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "Sun");
    // Gives a row's index; a name that is not listed gives rows.size().
    const auto at = [&](const char* name) { return std::find(rows.begin(), rows.end(), name) - rows.begin(); };
    EXPECT_EQ(at("Moon"), at("Earth") + 1);
    EXPECT_EQ(at("Phobos"), at("Mars") + 1);

    const DumpValue time = run.Read("compose_a_trip-time.json")["components"]["SetTimePanel"];
    EXPECT_EQ(time["useRealTime"], false);
    EXPECT_EQ(time["year"], "1900");
}

}  // namespace

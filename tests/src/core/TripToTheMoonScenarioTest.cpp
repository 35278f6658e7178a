// Plays the trip to the Moon in 1969 in-process: levers, vortex, landing, and what the save holds after it.
#include <gtest/gtest.h>
#include "tests/src/InProcessScenario.h"

namespace {

TEST(TripToTheMoonScenario, TheShipArrivesOverTheMoonIn1969WithOneHistoryRowAndTheTripPaid) {
    InProcessScenario run("trip_to_the_moon.vks");
    const DumpValue takeOff = run.Read("trip_to_the_moon-takeoff.json")["components"]["VORNAK"];
    EXPECT_EQ(takeOff["vornakState"], 4);
    EXPECT_EQ(takeOff["mainPellux"]["amount"], 49000.0);
    const DumpValue inVortex = run.Read("trip_to_the_moon-vortex.json")["components"]["VORNAK"];
    EXPECT_EQ(inVortex["vornakState"], 5);
    EXPECT_EQ(run.Read("trip_to_the_moon-timevortex.json")["components"]["TimeVortex"]["VortexEnabled"], true);

    const DumpValue arrival = run.Read("trip_to_the_moon-arrival.json")["components"]["VORNAK"];
    EXPECT_EQ(arrival["vornakState"], 3);
    EXPECT_EQ(arrival["mainPellux"]["amount"], 49000.0);
    EXPECT_EQ(arrival["fixedLocation"]["sceneName"], "Space");
    EXPECT_NEAR(arrival["fixedLocation"]["latitude"].get<double>(), 10, 0.1);
    EXPECT_NEAR(arrival["fixedLocation"]["altitude"].get<double>(), 300000, 1000);

    const DumpValue save = run.Read("trip_to_the_moon-save.json");
    EXPECT_EQ(save["Present"]["location"]["name"], "Moon");
    ASSERT_EQ(save["History"].size(), 1u);
    EXPECT_EQ(save["History"][0]["location"]["name"], "Earth");
    EXPECT_EQ(save["Past"]["location"]["name"], "Earth");
    // The game clock runs in 1969 now: real time minus the offset lands in July 1969, give or take the trip.
    const DumpValue terminal = run.Read("trip_to_the_moon-terminal.json")["components"]["DestinationTerminal"];
    EXPECT_EQ(terminal["gameDate"].get<std::string>().substr(0, 10), "1969-07-20");
    EXPECT_EQ(save["timeDifference"], terminal["timeDifference"]);
}

}  // namespace

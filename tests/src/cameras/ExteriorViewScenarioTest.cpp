// Plays the exterior view scenario in-process: the switch-view button, a captured-cursor drag that orbits the vessel,
#include <gtest/gtest.h>
// and the walk view and back.
#include "tests/src/InProcessScenario.h"

namespace {

// Runs the whole scenario first and then judges it only by the JSON dumps it leaves, read back by
// name. The dumps show which camera rigs are on in each view, and a pair taken around the drag
// shows how far the orbit turned.
TEST(ExteriorViewScenario, TheButtonSwitchesViewsAndADragOrbitsTheVessel) {
    InProcessScenario run("exterior_view.vks");
    auto manager = [&](const char* file) { return run.Read(file)["components"]["CameraManager"]; };
    const DumpValue exterior = manager("exterior_view-exterior.json");
    // The dump gives the view as a number: 1 outside, 2 for the walk view, and 1 again after the
    // return.
    EXPECT_EQ(exterior["ActiveCamera"], 1);
    EXPECT_EQ(exterior["rigs"]["skyboxCamera"], true);
    EXPECT_EQ(exterior["rigs"]["spaceCamera"], true);
    EXPECT_EQ(exterior["rigs"]["localSpace"]["GroupEnabled"], true);
    EXPECT_EQ(exterior["localFarClip"], 5000.0);

    const DumpValue before = run.Read("exterior_view-before.json")["components"]["MouseOrbitImproved"];
    const DumpValue after = run.Read("exterior_view-after.json")["components"]["MouseOrbitImproved"];
    EXPECT_EQ(after["target"], "VORNAK");
    // The margin of 10 keeps a tiny drift from passing as a drag.
    EXPECT_GT(after["x"].get<double>(), before["x"].get<double>() + 10);
    EXPECT_LT(after["y"].get<double>(), before["y"].get<double>());

    const DumpValue walking = manager("exterior_view-interior.json");
    EXPECT_EQ(walking["ActiveCamera"], 2);
    EXPECT_EQ(walking["rigs"]["spaceCamera"], false);
    EXPECT_EQ(walking["rigs"]["fpsCamera"]["GroupEnabled"], true);
    EXPECT_EQ(manager("exterior_view-back.json")["ActiveCamera"], 1);
}

}  // namespace

// Plays the observer scenario in-process: out to the Earth and the next body, then back to the vessel's view with
#include <gtest/gtest.h>
// the vessel holding the rendered spaces again.
#include "tests/src/InProcessScenario.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/UniverseManager.h"

namespace {

TEST(ObserverScenario, TheObserverToursTheSystemAndHandsBackToTheVessel) {
    InProcessScenario run("observer_camera.vks", [] {
        UniverseManager* universe = UniverseManager::Instance();
        VORNAK* ship = VORNAK::Instance();
        ASSERT_TRUE(universe && ship);
        EXPECT_EQ(universe->keepAtOrigin.get(), ship->VornakAstroBody.get());
        EXPECT_LT(ship->transform()->position().magnitude(), 1.0f);
    });
    const DumpValue earth = run.Read("observer_camera-earth.json")["components"];
    EXPECT_EQ(earth["CelestialCameraOrbit"]["target"], "Earth");
    EXPECT_EQ(earth["CelestialCameraOrbit"]["enabled"], true);
    EXPECT_EQ(earth["ObserverControls"]["observing"], true);
    const DumpValue next = run.Read("observer_camera-next.json")["components"];
    EXPECT_NE(next["CelestialCameraOrbit"]["target"], "Earth");
    EXPECT_EQ(next["ObserverControls"]["flying"], false);
    const DumpValue back = run.Read("observer_camera-back.json")["components"]["CameraManager"];
    EXPECT_EQ(back["ActiveCamera"], 3);
    EXPECT_EQ(back["rigs"]["fpsCamera"]["GroupEnabled"], true);
}

}  // namespace

// Plays the arrival scenario in-process: the "Space" scene with the Solar System, the vessel On over the Earth.
#include <gtest/gtest.h>
#include "tests/src/InProcessScenario.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/UniverseManager.h"

namespace {

TEST(ArriveInSpaceScenario, ANewShipArrivesOverTheEarthAndPowersUp) {
    InProcessScenario run("arrive_in_space.vks", [] {
        // The world is still up: the universe holds the Earth and the twin hangs over it.
        UniverseManager* universe = UniverseManager::Instance();
        VORNAK* ship = VORNAK::Instance();
        AstroBody* twin = ship ? ship->VornakAstroBody.get() : nullptr;
        AstroBody* earth = nullptr;
        if (universe)
            for (auto& ref : universe->bodies)
                if (ref && ref->astroBodyData && ref->astroBodyData->astroName == "Earth") earth = ref.get();
        EXPECT_TRUE(universe && twin && earth);
        if (universe && twin && earth) {
            EXPECT_EQ(universe->keepAtOrigin.get(), twin);
            EXPECT_TRUE(earth->scaledSpaceBody);
            const double altitude = Vec3d::Distance(twin->Position(), earth->Position()) - earth->diameter * 0.5;
            EXPECT_NEAR(altitude, 400000, 50000);
        }
    });
    const DumpValue vessel = run.Read("arrive_in_space-vornak.json")["components"]["VORNAK"];
    EXPECT_EQ(vessel["vornakState"], 3);
    EXPECT_EQ(vessel["mainPellux"]["amount"], 50000.0);
    EXPECT_EQ(vessel["emergencyPellux"]["amount"], 10000.0);
    EXPECT_EQ(vessel["fixedLocation"]["sceneName"], "Space");
    EXPECT_NEAR(vessel["fixedLocation"]["altitude"].get<double>(), 400000, 1e-6);
    const DumpValue terminal = run.Read("arrive_in_space-terminal.json")["components"]["DestinationTerminal"];
    EXPECT_EQ(terminal["timeDifference"], 0);
    EXPECT_EQ(terminal["Present"]["location"]["sceneName"], "Space");
}

}  // namespace

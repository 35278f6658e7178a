// Plays the power-up scenario script in-process and reads what it dumped: the vessel On, the record powered on.
#include <gtest/gtest.h>
#include "tests/src/InProcessScenario.h"

namespace {

TEST(VesselPowerUpScenario, ANewShipBoardsAndPowersUp) {
    InProcessScenario run("vessel_power_up.vks");
    const DumpValue save = run.Read("vessel_power_up-save.json");
    EXPECT_EQ(save["name"], "Nova");
    EXPECT_EQ(save["poweredOn"], true);
    const DumpValue vessel = run.Read("vessel_power_up-vornak.json")["components"]["VORNAK"];
    EXPECT_EQ(vessel["vornakState"], 3);
    EXPECT_EQ(vessel["mainPellux"]["amount"], 50000.0);
    EXPECT_EQ(vessel["emergencyPellux"]["amount"], 10000.0);
    const DumpValue terminal = run.Read("vessel_power_up-terminal.json")["components"]["DestinationTerminal"];
    EXPECT_EQ(terminal["timeDifference"], 0);
    EXPECT_EQ(terminal["Present"]["location"]["sceneName"], "Space");
}

}  // namespace

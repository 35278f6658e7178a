// Plays the fly-away scenario in-process: W with the handbrake at Flight and the throttle raised moves the vessel.
#include <gtest/gtest.h>
#include "engine/ui/UiQuery.h"
#include "src/core/VORNAK.h"
#include "tests/src/InProcessScenario.h"

namespace {

// Plays a scripted flight and compares the vessel's dumped state before and after it: speed must
// grow by more than 1000 while the mainPellux amount falls.
TEST(FlyAwayScenario, ThrustRaisesTheSpeedAndCostsEnergy) {
    std::string speedText, expectedText;
    // Label and expected text are taken in the same callback, so both describe one moment. The
    // emptiness check below stops two empty strings from passing as equal.
    InProcessScenario run("fly_away.vks", [&] {
        speedText = vk::UiQuery::ReadText("EnvironmentInfoPanel/speed");
        if (VORNAK* vessel = VORNAK::Instance()) expectedText = VORNAK::FormatVelocity(vessel->relativeSpeed);
    });
    const DumpValue before = run.Read("fly_away-before.json")["components"]["VORNAK"];
    const DumpValue after = run.Read("fly_away-after.json")["components"]["VORNAK"];
    EXPECT_EQ(after["Handbrake"], 1);
    EXPECT_EQ(after["FlyMode"], true);
    EXPECT_GT(after["SpaceThrottle"].get<double>(), 0.4);
    EXPECT_GT(after["relativeSpeed"].get<double>(), before["relativeSpeed"].get<double>() + 1000);
    EXPECT_LT(after["mainPellux"]["amount"].get<double>(), before["mainPellux"]["amount"].get<double>());
    EXPECT_FALSE(speedText.empty());
    EXPECT_EQ(speedText, expectedText);
}

}  // namespace

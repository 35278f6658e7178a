// Plays a trip to the Moon in-process: the history panel gains the place left, and tapping its row sets it as the
#include <gtest/gtest.h>
// destination.
#include "tests/src/InProcessScenario.h"
#include "engine/ui/UiQuery.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/navigation/HistoryPanel.h"
#include "src/navigation/LocationItem.h"

namespace {

TEST(HistoryAfterATripScenario, ThePlaceLeftIsListedAndTappingItSetsTheFuture) {
    InProcessScenario run("history_after_a_trip.vks", [] {
        VORNAK* ship = VORNAK::Instance();
        ASSERT_TRUE(ship && ship->config);
        ASSERT_EQ(ship->config->History.size(), 1u);
        const SpaceTimeLocation left = ship->config->History.front();
        EXPECT_EQ(left.location.name, "Earth");
        vk::GameObject* panel = vk::UiQuery::Find("history");
        ASSERT_TRUE(panel);
        LocationItem* row = panel->GetComponentInChildren<LocationItem>();
        ASSERT_TRUE(row);
        ASSERT_TRUE(vk::UiQuery::Click(row->gameObject())) << vk::UiQuery::lastError();
        // The new ship's places follow the real clock, so the date is whatever the clock reads now.
        const SpaceTimeLocation future = ship->destionationTerminal->GetFuture();
        EXPECT_EQ(future.location, left.location);
        EXPECT_EQ(future.useRealTime, left.useRealTime);
        EXPECT_EQ(ship->config->History.size(), 1u);
    });
    const DumpValue history = run.Read("history_after_a_trip-history.json")["components"]["HistoryPanel"];
    ASSERT_EQ(history["rows"].size(), 1u);
    EXPECT_NE(history["rows"][0].get<std::string>().find(" - Earth - "), std::string::npos) << history["rows"][0];
    EXPECT_EQ(history["emptyListText"], false);
}

}  // namespace

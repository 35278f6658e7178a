// Plays the console room scenario in-process and reads what it dumped: the room powered and hidden behind the
#include <gtest/gtest.h>
// console view, the menu's last panel, the views Escape went through, and the record saved powered off.
#include "tests/src/InProcessScenario.h"

namespace {

TEST(ConsoleRoomScenario, BoardWorkTheConsoleGoOutsideAndBackAndShutDown) {
    InProcessScenario run("console_room.vks");
    const DumpValue room = run.Read("console_room-interior.json")["components"]["VORNAKInterior"];
    EXPECT_EQ(room["poweredOn"], true);
    EXPECT_EQ(room["humVolume"], 1.0);
    EXPECT_EQ(room["Visible"], false) << "the console view hides the room";
    const DumpValue menu = run.Read("console_room-menu.json")["components"]["ConsoleMenu"];
    EXPECT_EQ(menu["shown"], "pellux");
    EXPECT_EQ(menu["lastWindow"], "pellux");
    EXPECT_EQ(run.Read("console_room-outside.json")["components"]["CameraManager"]["ActiveCamera"], 1);
    EXPECT_EQ(run.Read("console_room-back.json")["components"]["CameraManager"]["ActiveCamera"], 3);
    EXPECT_EQ(run.Read("console_room-monitor.json")["components"]["VORNAKMonitor"]["ScreenVisible"], true);
    EXPECT_EQ(run.Read("console_room-save.json")["poweredOn"], false);
}

}  // namespace

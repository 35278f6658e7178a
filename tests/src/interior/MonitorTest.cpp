// The console monitor and menu: the back key, the travel switch, the pointer test and the menu's panel switching.
#include <gtest/gtest.h>
#include <array>
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/DefaultControls.h"
#include "src/interior/ConsoleMenu.h"
#include "src/interior/VORNAKMonitor.h"
#include "tests/src/core/VesselFixture.h"

namespace {

// Exercises the console monitor on a started vessel, and the console menu on its own in a scratch
// world. The monitor tests call StartOn first, then use scripted Escape taps or direct calls and
// let time pass before checking vessel, screen and save file. The menu tests need no vessel: their
// fixture fills every window slot with a bare window and follows which one is shown.
class MonitorTest : public VesselTest {
protected:
    void StartOn() {
        StartVessel(NewRecord());
        // The save file is removed after the start, so a file found later was written during the
        // test itself.
        std::filesystem::remove(SavePath());
    }
};

// Three taps of the same key: the first is swallowed by the open window, the second saves and
// leaves, and the third brings the screen back.
TEST_F(MonitorTest, BackIsIgnoredWhileTheConsoleWindowShowsAndOtherwiseSavesAndLeavesTheConsole) {
    StartOn();
    monitor->consolePanel->Show();
    vk::Input::Scripted().KeyTap(vk::KeyCode::Escape);
    world_->RunFrames(3);
    EXPECT_FALSE(SaveExists()) << "not even a save";
    EXPECT_TRUE(monitor->ScreenVisible());

    monitor->consolePanel->Hide();
    vk::Input::Scripted().KeyTap(vk::KeyCode::Escape);
    world_->RunFrames(3);
    EXPECT_TRUE(SaveExists());
    EXPECT_FALSE(monitor->ScreenVisible()) << "the screen folds away for the exterior view";
    vk::Input::Scripted().KeyTap(vk::KeyCode::Escape);
    world_->RunFrames(3);
    EXPECT_TRUE(monitor->ScreenVisible());
}

// From Fixed or Flight the switch moves the handbrake to Vortex at once and the throttle about
// half a second later: not yet at 0.45, full at 0.55. With the brake already at Vortex there is
// nothing to wait for.
TEST_F(MonitorTest, TheTravelSwitchRunsOnceAndEngagesTheThrottleAfterTheHandbrake) {
    StartOn();
    struct Case {
        BrakeLevel brake;
        bool throttleAtOnce;
    };
    for (const Case c : {Case{BrakeLevel::Fixed, false}, Case{BrakeLevel::Flight, false}, Case{BrakeLevel::Vortex, true}}) {
        SCOPED_TRACE(static_cast<int>(c.brake));
        // The previous round leaves the throttle at 1, so it is cleared before the brake is set.
        vessel->SetSpaceThrottle(0);
        vessel->SetHandbrake(c.brake);
        monitor->SpaceThrottle();
        // The second press must neither restart the sequence nor undo it.
        monitor->SpaceThrottle();
        EXPECT_EQ(vessel->Handbrake(), BrakeLevel::Vortex);
        EXPECT_EQ(vessel->SpaceThrottle() == 1.0f, c.throttleAtOnce);
        world_->RunFor(0.45);
        EXPECT_EQ(vessel->SpaceThrottle() == 1.0f, c.throttleAtOnce);
        world_->RunFor(0.1);
        EXPECT_FLOAT_EQ(vessel->SpaceThrottle(), 1.0f);
        EXPECT_FALSE(monitor->switchingTravel);
    }
    // Travelling, the switch pulls the throttle back; switched off, it does nothing.
    vessel->SetVornakState(VORNAK_State::InVortex);
    monitor->SpaceThrottle();
    EXPECT_FLOAT_EQ(vessel->SpaceThrottle(), 0.0f);
    // The throttle is already 0 here, so the check shows that a press while off does not raise it
    // to 1.
    vessel->SetVornakState(VORNAK_State::Off);
    monitor->SpaceThrottle();
    EXPECT_FLOAT_EQ(vessel->SpaceThrottle(), 0.0f);
}

// Only the tag changes between the first two checks; image and point stay the same, so the tag
// alone decides the answer.
TEST_F(MonitorTest, ThePointerTestIgnoresTouchInputControllers) {
    vk::GameObject* canvas = vk::DefaultControls::Canvas("Canvas");
    vk::GameObject* image = vk::DefaultControls::ImageWidget(canvas->transform(), "Pad", nullptr, vk::Color::white(), {200, 200});
    vk::ui::RectOf(image)->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    // A frame runs before the centre is read, so the position is taken after the canvas has been
    // updated.
    world_->RunFrames(1);
    const vk::Vector2 centre = vk::ui::RectOf(image)->screenCenter();
    EXPECT_TRUE(monitor->IsPointerOverUI(centre.x, centre.y));
    image->SetTag(VORNAKMonitor::kTouchInputTag);
    EXPECT_FALSE(monitor->IsPointerOverUI(centre.x, centre.y));
    EXPECT_FALSE(monitor->IsPointerOverUI(1, 1)) << "over nothing";
}

class ConsoleMenuTest : public ScratchWorldTest {
protected:
    ConsoleMenuTest() : ScratchWorldTest("vk-console-menu") {}
    void SetUp() override {
        ScratchWorldTest::SetUp();
        if (HasFatalFailure()) return;
        vk::GameObject* go = vk::GameObject::Create("consolePanel");
        menu = go->AddComponent<ConsoleMenu>();
        // Pointers to the fields let one loop give each slot its own window. All are filled before
        // the first frames run, and a slot added to the menu needs an entry here too.
        vk::Ref<WindowAnimations>* fields[] = {&menu->menu, &menu->saves, &menu->history, &menu->desktop,
                                               &menu->seeAd, &menu->games, &menu->timeZone, &menu->pellux,
                                               &menu->coordinates, &menu->camouflage};
        for (auto* field : fields) *field = vk::GameObject::Create("window", go->transform())->AddComponent<WindowAnimations>();
        world_->RunFrames(2);
    }
    ConsoleMenu* menu = nullptr;
};

// The menu remembers the last ordinary window separately from the one on screen. Opening the
// advertisement from pellux keeps pellux remembered, and BackButton shows that window again and
// hides the advertisement.
TEST_F(ConsoleMenuTest, OneWindowAtATimeAndBackReturnsFromTheAdvertisementScreen) {
    EXPECT_EQ(menu->ShownWindow(), menu->menu.get()) << "the main menu comes first";
    menu->ShowPellux();
    EXPECT_EQ(menu->ShownWindow(), menu->pellux.get());
    EXPECT_FALSE(menu->menu->IsVisible());
    menu->ShowWatchAdPanel();
    EXPECT_EQ(menu->lastWindow.get(), menu->pellux.get()) << "the advertisement screen is never remembered";
    EXPECT_TRUE(menu->seeAd->IsVisible());
    EXPECT_FALSE(menu->pellux->IsVisible());
    menu->BackButton();
    EXPECT_TRUE(menu->pellux->IsVisible());
    EXPECT_FALSE(menu->seeAd->IsVisible());
    // Opened with the main menu remembered, Back shows the main menu again.
    menu->ShowMenu();
    menu->ShowWatchAdPanel();
    menu->BackButton();
    EXPECT_EQ(menu->ShownWindow(), menu->menu.get());
}

}  // namespace

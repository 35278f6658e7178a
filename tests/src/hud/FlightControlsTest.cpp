// The flight interface over a powered-up vessel: lever keys, throttle read-out, bars, pads and walking buttons,
// the back button and the overlay setting.
#include <gtest/gtest.h>

#include "content/hud/FlightUITemplate.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiQuery.h"
#include "src/cameras/CameraManager.h"
#include "src/hud/AstroHUD.h"
#include "src/hud/FlightUI.h"
#include "tests/src/core/VesselFixture.h"

namespace {

// Drives the flight interface with scripted keys and UI queries, then checks the vessel's state
// against what the screen shows. SetUp starts the vessel first, builds the interface on top of it,
// fetches its instance and shows it, and the tests rely on that order. Key taps and view switches
// go in through the input system and the camera manager; results are read back from the widgets by
// path, or straight from the vessel.
class FlightControlsTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // ask before building on a vessel that may not be there. The same check follows
        // StartVessel.
        if (HasFatalFailure()) return;
        StartVessel(NewRecord());
        if (HasFatalFailure()) return;
        {
            // The braces destroy the scope object before the instance is looked up and shown.
            vk::BuildScope scope;
            hud_content::BuildFlightUI(nullptr);
        }
        ui = FlightUI::Instance();
        ASSERT_NE(ui, nullptr);
        ui->Show();
        world_->RunFor(0.5);
    }
    // Taps a key and runs two frames before returning, so callers can check the effect on the next
    // line.
    void Key(vk::KeyCode key) {
        vk::Input::Scripted().KeyTap(key);
        world_->RunFrames(2);
    }
    FlightUI* ui = nullptr;
};

// The number keys sit one above the lever levels: key 2 selects Flight, which is level 1, and key
// 1 selects level 0, shown as Engaged.
TEST_F(FlightControlsTest, NumberKeysMoveTheLeverAndTheThrottleFollowsIt) {
    EXPECT_EQ(vk::UiQuery::ReadText("handbrake/powerText"), "Engaged");
    EXPECT_FALSE(vk::UiQuery::IsVisible("throttle"));
    Key(vk::KeyCode::Alpha2);
    EXPECT_EQ(vessel->Handbrake(), BrakeLevel::Flight);
    EXPECT_EQ(vk::UiQuery::ReadText("handbrake/powerText"), "Flight");
    EXPECT_TRUE(vk::UiQuery::IsVisible("throttle"));
    EXPECT_TRUE(vk::UiQuery::IsVisible("subpanel"));
    // Back to 0: the throttle and its modes go even though the sliders are on.
    Key(vk::KeyCode::Alpha1);
    EXPECT_TRUE(ui->Sliders());
    EXPECT_FALSE(vk::UiQuery::IsVisible("throttle"));
    EXPECT_FALSE(vk::UiQuery::IsVisible("subpanel"));
}

TEST_F(FlightControlsTest, AltRaisesTheThrottleAndTheTextReadsItInHundredths) {
    Key(vk::KeyCode::Alpha2);
    ASSERT_TRUE(vk::UiQuery::SetSlider("throttle/slider", 0.5f));
    EXPECT_FLOAT_EQ(vessel->SpaceThrottle(), 0.5f);
    EXPECT_EQ(vk::UiQuery::ReadText("throttle/powerText"), "50");
    vk::Input::Scripted().KeyDown(vk::KeyCode::LeftAlt);
    world_->RunFor(0.25);
    vk::Input::Scripted().KeyUp(vk::KeyCode::LeftAlt);
    world_->RunFrames(1);
    EXPECT_GT(vessel->SpaceThrottle(), 0.7f);
    EXPECT_TRUE(vessel->FlyMode());
}

// SetValue clamps the stored value and the slider to 1 but formats the text from the raw argument:
// 1.5 gives "150%", and as an amount 1.5 times the maximum of 1000 gives "1500 / 1000".
TEST_F(FlightControlsTest, ProgressBarsCapAtFullButTheirTextsDoNot) {
    ProgressBar* bar = vk::UiQuery::Find("playerHealth")->GetComponent<ProgressBar>();
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    EXPECT_FLOAT_EQ(bar->slider->value(), 1);
    EXPECT_EQ(bar->text->text, "150%");
    bar->progressBarType = ProgressBar::ProgressBarType::DisplayAmount;
    bar->maxValue = 1000;
    // The value is set again after the type and the maximum change, so the text is read only after
    // a fresh SetValue.
    bar->SetValue(1.5f);
    EXPECT_EQ(bar->text->text, "1500 / 1000");
}

// Which pads and whether the walking buttons show, per view, flight state and device: on a desktop never any.
TEST_F(FlightControlsTest, PadsAndWalkingButtonsFollowTheViewAndNeverShowOnADesktop) {
    using View = CameraManager::GameCamera;
    // The first three fields set up the situation; the last three are the expected visibility of
    // the cross pad, the vertical pad and the walking buttons.
    struct Case {
        bool touch;
        View view;
        bool flying;
        bool cross, vertical, walking;
    };
    // With touch, the exterior view shows both pads only in flight, the interior keeps the cross
    // pad and walking buttons whether flying or not, and the console shows none of them.
    const Case cases[] = {
        {false, View::Exterior, true, false, false, false},
        {false, View::Interior, false, false, false, false},
        {true, View::Exterior, true, true, true, false},
        {true, View::Exterior, false, false, false, false},
        {true, View::Interior, false, true, false, true},
        {true, View::Interior, true, true, false, true},
        {true, View::Console, false, false, false, false},
    };
    auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.touch << ", view " << static_cast<int>(c.view) << ", flying "
                                        << c.flying);
        // Device, lever and throttle are all set before the view is switched, because the switch
        // is the moment at which the result is judged.
        vk::Input::SetTouchEmulation(c.touch);
        Key(vk::KeyCode::Alpha2);
        vessel->SetSpaceThrottle(c.flying ? 0.5f : 0);
        // The flight state is derived from lever and throttle, so a mismatch here would make the
        // visibility checks below meaningless.
        ASSERT_EQ(vessel->FlyMode(), c.flying);
        // Switching the view re-checks the pads.
        cameras->SetActiveCamera(c.view);
        EXPECT_EQ(vk::UiQuery::IsVisible("Crosstree"), c.cross);
        EXPECT_EQ(vk::UiQuery::IsVisible("SingleAxisCrossTree"), c.vertical);
        EXPECT_EQ(vk::UiQuery::IsVisible("fpsButtons/JumpButton"), c.walking);
        EXPECT_EQ(vk::UiQuery::IsVisible("fpsButtons/RunButton"), c.walking);
    }
    // Emulation is set through a static call rather than on the fixture, so it is switched off
    // again for whatever runs next.
    vk::Input::SetTouchEmulation(false);
}

// Nothing shows the back button yet; shown, it is the on-screen back key: save, then out to the exterior view.
TEST_F(FlightControlsTest, TheBackButtonStartsHiddenAndActsAsTheBackKey) {
    auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    cameras->SetActiveCamera(CameraManager::GameCamera::Console);
    EXPECT_FALSE(vk::UiQuery::IsVisible("backButton"));
    // A hidden button refuses the click, which Click reports as false.
    EXPECT_FALSE(vk::UiQuery::Click("backButton"));
    ui->SetBackButton(true);
    EXPECT_TRUE(ui->BackButton());
    ASSERT_TRUE(vk::UiQuery::IsVisible("backButton"));
    // Any earlier save is deleted, so the file found after the click must come from the click.
    std::filesystem::remove(SavePath());
    ASSERT_TRUE(vk::UiQuery::Click("backButton"));
    world_->RunFrames(2);
    EXPECT_TRUE(SaveExists());
    EXPECT_FALSE(vessel->monitor->ScreenVisible());
    EXPECT_EQ(cameras->ActiveCamera(), CameraManager::GameCamera::Exterior);
    ui->SetBackButton(false);
    EXPECT_FALSE(vk::UiQuery::IsVisible("backButton"));
}

// The pad's direction builds up over frames while Up is held, so the exact count pins its rate of
// rise. On release it drops to exactly 0 within one frame, with no gradual return.
TEST_F(FlightControlsTest, ACrossPadHeldFromRestPassesHalfOnItsFortySecondFrame) {
    Crosstree* pad = Crosstree::Instance();
    ASSERT_NE(pad, nullptr);
    pad->Up = true;
    int frame = 0;
    // The limit of 100 frames ends the loop even if the pad never moves, and the count check then
    // fails.
    while (pad->Direction.y <= 0.5f && frame < 100) {
        world_->RunFrames(1);
        ++frame;
    }
    EXPECT_EQ(frame, 42);
    pad->Up = false;
    world_->RunFrames(1);
    EXPECT_EQ(pad->Direction.y, 0);
}

// The stored setting is applied when the button is made visible, so each value is written first
// and the same call is repeated to pick it up.
TEST_F(FlightControlsTest, AStoredOverlayOfZeroStaysHiddenWithItsToggleOff) {
    vk::SettingsStore::SetInt("AstroHUD", 0);
    ui->SetAstroHUDButtonVisible(true);
    EXPECT_FALSE(AstroHUD::Instance()->Visible());
    EXPECT_FALSE(ui->solarSystemButton->isOn());
    vk::SettingsStore::SetInt("AstroHUD", 1);
    ui->SetAstroHUDButtonVisible(true);
    EXPECT_TRUE(AstroHUD::Instance()->Visible());
    EXPECT_TRUE(ui->solarSystemButton->isOn());
}

TEST_F(FlightControlsTest, WithoutAUniverseTheTargetPanelStaysHiddenThoughATargetIsSet) {
    Key(vk::KeyCode::Alpha2);
    vessel->SetTarget(earth.get());
    EXPECT_TRUE(vk::UiQuery::IsVisible("TargetInfoPanel"));
    EXPECT_EQ(vk::UiQuery::ReadText("locationName"), "Earth");
    // FixedUpdate is called directly, so the panel's change from visible to hidden is tied to this
    // one step and not to a whole frame.
    vessel->FixedUpdate();
    EXPECT_FALSE(vk::UiQuery::IsVisible("TargetInfoPanel"));
    vessel->SetTarget(nullptr);
    EXPECT_EQ(vk::UiQuery::ReadText("targetDistance"), "-");
}

}  // namespace

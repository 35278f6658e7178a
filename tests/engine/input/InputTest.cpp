// Input through the scripted backend: key and button frames, smoothed axes, mouse axes, touches, text.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

using namespace vk;

namespace {

// Drives the input system through its scripted backend, in a World whose virtual clock steps 1/60
// second. Events given to in() wait until the next RunFrame, which turns them into the key, axis,
// mouse and touch state that the static Input calls then report. A test therefore injects, runs
// one or more frames and checks, and edges such as a key going down must be read before another
// frame runs. Touch emulation is switched off both before and after each test, so a test that
// turns it on does not affect the next.
struct InputFixture : ::testing::Test {
    InputFixture() : world(std::make_unique<VirtualClock>(1.0 / 60)) { Input::SetTouchEmulation(false); }
    ~InputFixture() override { Input::SetTouchEmulation(false); }
    ScriptedInput& in() { return Input::Scripted(); }
    World world;
};

// Records what Update saw, and can inject from inside a frame.
struct Probe : Component {
    // Holds one entry per Update call, in the same three-character form that KeyState gives.
    std::vector<std::string> seen;
    bool injectInUpdate = false;
    void Update() override {
        std::string s;
        s += Input::GetKeyDown(KeyCode::Q) ? "d" : "-";
        s += Input::GetKey(KeyCode::Q) ? "h" : "-";
        s += Input::GetKeyUp(KeyCode::Q) ? "u" : "-";
        seen.push_back(s);
        if (injectInUpdate) {
            // Cleared first so that the press is injected in one frame only. The state was read
            // above, so this frame's entry cannot include it.
            injectInUpdate = false;
            Input::Scripted().KeyDown(KeyCode::Q);
        }
    }
};

// Packs the three queries into one string: d for went down this frame, h for held, u for went up
// this frame, and a dash for each that is false. "dh-" is a fresh press still held, "--u" a
// release.
std::string KeyState(KeyCode k) {
    std::string s;
    s += Input::GetKeyDown(k) ? "d" : "-";
    s += Input::GetKey(k) ? "h" : "-";
    s += Input::GetKeyUp(k) ? "u" : "-";
    return s;
}

TEST_F(InputFixture, KeysGoDownHeldAndUpInTheirFrames) {
    // An empty inject runs the frame without new events, which shows what carries over from the
    // frame before.
    struct Step {
        std::function<void(ScriptedInput&)> inject;
        const char* expected;  // down / held / up after the frame
    };
    const KeyCode k = KeyCode::Space;
    // The steps share one world, so each starts from the state the last one left. A KeyDown and
    // KeyUp in the same gap give "d-u": both edges are reported while held shows the final state.
    // KeyTap instead spreads over two frames, "dh-" and then "--u", so code that polls the held
    // state sees it too.
    const Step steps[] = {
        {[&](ScriptedInput& s) { s.KeyDown(k); }, "dh-"},
        {nullptr, "-h-"},
        {[&](ScriptedInput& s) { s.KeyDown(k); }, "-h-"},  // already held: no second down
        {[&](ScriptedInput& s) { s.KeyUp(k); }, "--u"},
        {nullptr, "---"},
        {[&](ScriptedInput& s) { s.KeyDown(k); s.KeyUp(k); }, "d-u"},  // pressed and released between frames
        {nullptr, "---"},
        {[&](ScriptedInput& s) { s.KeyTap(k); }, "dh-"},
        {nullptr, "--u"},
        {nullptr, "---"},
    };
    int i = 0;
    for (const auto& step : steps) {
        if (step.inject) step.inject(in());
        world.RunFrame();
        EXPECT_EQ(KeyState(k), step.expected) << "step " << i;
        // A key that was not touched must stay idle throughout.
        EXPECT_EQ(KeyState(KeyCode::Return), "---") << "step " << i;
        ++i;
    }
}

TEST_F(InputFixture, EventsInjectedDuringAFrameApplyAtTheNextFrameStart) {
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    world.RunFrame();
    probe->injectInUpdate = true;
    world.RunFrame();  // injects while Update runs
    // The key still reads as up after the injecting frame, so all code in one frame sees the same
    // state.
    EXPECT_EQ(KeyState(KeyCode::Q), "---");
    world.RunFrame();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"---", "---", "dh-"}));
}

TEST_F(InputFixture, AnyKeyDownCoversKeysAndMouseButtons) {
    in().KeyDown(KeyCode::F5);
    world.RunFrame();
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    world.RunFrame();
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    // The key goes up and the button goes down in the same frame, so the new anyKeyDown can only
    // come from the mouse button.
    in().KeyUp(KeyCode::F5);
    in().MouseButton(2, true);
    world.RunFrame();
    EXPECT_TRUE(Input::anyKeyDown());
    in().MouseButton(2, false);
    world.RunFrame();
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::anyKey());
}

// At 60 fps with sensitivity and gravity 3 a key axis moves 0.05 per frame.
TEST_F(InputFixture, KeyAxesSmoothTowardTheKeysAndSnapOnReversal) {
    // value is the smoothed axis after the given number of frames; raw depends only on which keys
    // are held and jumps straight to -1, 0 or 1.
    struct Step {
        std::function<void(ScriptedInput&)> inject;
        int frames;
        float value, raw;
    };
    // Each step continues from the last value. Ten frames of D give 0.5, and 15 more would give
    // 1.25 without the clamp. Four frames of release take off 0.2. With both arrows held the raw
    // value is 0, so two frames of gravity bring -0.3 to -0.2. Letting go of the left arrow then
    // reverses the direction: the axis snaps to 0 and gains 0.05. The last step runs far more
    // frames than needed, to show that gravity stops at 0 and does not overshoot.
    const Step steps[] = {
        {[](ScriptedInput& s) { s.KeyDown(KeyCode::D); }, 1, 0.05f, 1},
        {nullptr, 9, 0.5f, 1},
        {nullptr, 15, 1.0f, 1},  // clamps at 1
        {[](ScriptedInput& s) { s.KeyUp(KeyCode::D); }, 4, 0.8f, 0},  // gravity back toward 0
        {[](ScriptedInput& s) { s.KeyDown(KeyCode::LeftArrow); }, 1, -0.05f, -1},  // snap: 0.8 jumps to 0 first
        {nullptr, 5, -0.3f, -1},
        {[](ScriptedInput& s) { s.KeyDown(KeyCode::RightArrow); }, 2, -0.2f, 0},  // both held cancel out
        {[](ScriptedInput& s) { s.KeyUp(KeyCode::LeftArrow); }, 1, 0.05f, 1},
        {[](ScriptedInput& s) { s.KeyUp(KeyCode::RightArrow); }, 30, 0.0f, 0},
    };
    int i = 0;
    for (const auto& step : steps) {
        if (step.inject) step.inject(in());
        world.RunFrames(step.frames);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), step.value, 1e-5f) << "step " << i;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), step.raw) << "step " << i;
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "step " << i;
        ++i;
    }
}

// Four frames at 0.05 give 0.2 even with a time scale of 0, so the axes must advance by unscaled
// time. S is the negative key of its axis, hence -0.2.
TEST_F(InputFixture, VerticalAndJumpAxesFollowTheirKeysInRealTime) {
    Time::SetTimeScale(0);  // a paused game still steers its menus
    in().KeyDown(KeyCode::S);
    in().KeyDown(KeyCode::Space);
    world.RunFrames(4);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.2f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Jump"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 1.0f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    // The reset takes effect at once, without a frame, and although S is still held.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, MouseMotionAndWheelLastOneFrame) {
    // This first move only sets a known starting point; the next one is measured from it.
    in().MouseMove({100, 50});
    world.RunFrame();
    in().MouseMove({110, 45});
    world.RunFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 45, 0));
    // Mouse axes are the frame's motion in pixels times 0.1: 110 - 100 = 10 gives 1.0, and 45 - 50
    // = -5 gives -0.5. They are not smoothed, so the raw value is the same.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.5f, 1e-6f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 1.0f, 1e-6f);

    in().MouseMotion({3, 4});  // locked cursor: motion without moving the pointer
    in().Scroll(2);
    world.RunFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 45, 0));
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.3f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 0.4f, 1e-6f);
    // The wheel axis is scaled by 0.1 as well, while mouseScrollDelta reports the 2 steps
    // unscaled.
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));

    // A frame without events brings the motion back to zero; nothing glides out as on the key
    // axes.
    world.RunFrame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputFixture, MouseButtonsAndTheButtonsTheyDrive) {
    // Click moves the pointer, presses in the next frame and releases in the one after, so both
    // edges can be seen.
    in().Click(1, {5, 6});
    world.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
    world.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    // Button numbers outside the valid range read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));

    // Fire1 also answers to a key, here without any mouse button.
    in().KeyDown(KeyCode::LeftControl);
    world.RunFrame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(InputFixture, UnknownAxisReadsZeroAndLogsOnce) {
    int errors = 0;
    Log::SetEcho(false);
    auto token = Log::messageReceived().Subscribe([&](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Error) ++errors;
    });
    // Three queries of different kinds use the same unknown name, and the error is still logged
    // just once.
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Throttle"));
    EXPECT_EQ(errors, 1);
    // The handler holds a reference to the local errors, so it must be gone before this function
    // returns.
    Log::messageReceived().Unsubscribe(token);
    Log::SetEcho(true);
}

// Writes the current touches as "id:phase" in list order, separated by spaces, such as "0:Moved
// 1:Began". No touches give an empty string.
std::string Phases() {
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        // The phase is used as an index, so the names must stay in the order of the TouchPhase
        // enumerators.
        const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        if (!s.empty()) s += " ";
        s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    }
    return s;
}

// The ids passed in are the device's own. The game sees small finger ids instead: 7 becomes 0, and
// 3 becomes 1 while 0 is taken.
TEST_F(InputFixture, TouchesBeginMoveEndAndDisappear) {
    in().TouchBegin(7, {10, 10});
    world.RunFrame();
    ASSERT_EQ(Phases(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Stationary");

    in().TouchMove(7, {12, 14});
    in().TouchMove(7, {15, 20});  // two moves in one frame add up
    in().TouchBegin(3, {100, 100});
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Moved 1:Began");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 20));
    // The delta spans the whole frame, from (10, 10) to (15, 20), and not just the last of the two
    // moves.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 10));

    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Stationary 1:Stationary");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    in().TouchEnd(7);
    in().TouchCancel(3);
    // A finished touch stays listed for one more frame with its last position, so the game can
    // react to its end.
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Ended 1:Canceled");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 20));

    in().TouchBegin(9, {1, 1});  // the lowest free finger id comes back
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Began");

    in().TouchEnd(9);
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Ended");
    world.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    Log::SetEcho(false);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
    Log::SetEcho(true);
}

// Unlike a key, whose two edges can share a frame, a touch has a single phase per frame. The end
// is therefore held back one frame, while the move is folded into the first, so Began already
// reports (6, 4).
TEST_F(InputFixture, TapBetweenTwoFramesStillBeginsBeforeItEnds) {
    in().TouchBegin(1, {4, 4});
    in().TouchMove(1, {6, 4});
    in().TouchEnd(1);
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 4));
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Ended");
    world.RunFrame();
    EXPECT_EQ(Phases(), "");

    in().Tap(2, {8, 8});
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Began");
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Ended");
}

TEST_F(InputFixture, TouchEmulationMakesTheLeftButtonFingerZero) {
    EXPECT_FALSE(Input::touchSupported());
    EXPECT_FALSE(Input::isMobilePlatform());
    in().Click(0, {20, 30});
    // The second frame lets the click's release pass, so no button is held when emulation is
    // turned on below.
    world.RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);

    Input::SetTouchEmulation(true);
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_TRUE(Input::isMobilePlatform());
    in().MouseMove({20, 30});
    in().MouseButton(0, true);
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 30));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the mouse keeps working as well

    in().MouseMove({25, 28});
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Moved");
    // From (20, 30) to (25, 28) is 5 right and 2 down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));

    in().MouseButton(1, true);  // other buttons make no touch
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Stationary");

    in().MouseButton(0, false);
    world.RunFrame();
    EXPECT_EQ(Phases(), "0:Ended");
    // Moving without the left button held makes no touch, and the ended one has left the list.
    in().MouseMove({40, 40});
    world.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, InputStringHoldsThisFramesText) {
    in().TypeText("ab");
    in().TypeText("\xc3\xa7");
    in().KeyDown(KeyCode::Backspace);
    in().KeyDown(KeyCode::Return);
    world.RunFrame();
    // Backspace and Return add their control characters to the text, in the order the events came.
    // The bytes c3 a7 are a single UTF-8 letter and must stay together.
    EXPECT_EQ(Input::inputString(), "ab\xc3\xa7\b\n");
    world.RunFrame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverything) {
    in().KeyDown(KeyCode::W);
    in().MouseButton(0, true);
    in().TouchBegin(1, {0, 0});
    world.RunFrame();
    // Keys and buttons get an ordinary up edge, but touches are reported as canceled, so the game
    // can tell this from a finger being lifted.
    in().ReleaseAll();
    world.RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Phases(), "0:Canceled");
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputFixture, CursorStateIsKeptPerWorld) {
    // These defaults hold only if the world starts with its own cursor state, whatever an earlier
    // test has set.
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(Input::cursorVisible());
    Input::SetCursorLockState(CursorLockMode::Locked);
    Input::SetCursorVisible(false);
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_FALSE(Input::cursorVisible());
}

// Uses no fixture because it needs two worlds one after the other: the inner block destroys the
// first before the second is made.
TEST(InputAxes, DefinedAxesWorkNowAndInLaterWorlds) {
    {
        World w(std::make_unique<VirtualClock>(1.0 / 60));
        // At 6 per second the axis moves 0.1 per frame, so two frames of E give 0.2. The final
        // false turns snapping off: on reversal it goes from 0.2 to 0.1, where a snapping axis
        // would drop to 0 and reach -0.1.
        Input::DefineAxis({"Test Roll", {KeyCode::E}, {KeyCode::Q}, 6, 6, false});
        Input::Scripted().KeyDown(KeyCode::E);
        w.RunFrames(2);
        EXPECT_NEAR(Input::GetAxis("Test Roll"), 0.2f, 1e-5f);
        Input::Scripted().KeyDown(KeyCode::Q);
        Input::Scripted().KeyUp(KeyCode::E);
        w.RunFrame();
        EXPECT_NEAR(Input::GetAxis("Test Roll"), 0.1f, 1e-5f);  // no snap: it glides through 0
    }
    World w(std::make_unique<VirtualClock>(1.0 / 60));
    Input::Scripted().KeyDown(KeyCode::Q);
    w.RunFrame();
    // The axis is not defined again here, so the definition has outlived the first world, while
    // its value starts from 0.
    EXPECT_NEAR(Input::GetAxis("Test Roll"), -0.1f, 1e-5f);
    // The negative key counts as pressing the button too.
    EXPECT_TRUE(Input::GetButton("Test Roll"));
}

TEST(KeyCodeNames, ScriptNamesAndEnumeratorNamesBothWork) {
    // A plain digit means the top row and a bracketed one the keypad. Unknown and empty names give
    // None.
    const std::pair<const char*, KeyCode> cases[] = {
        {"space", KeyCode::Space},       {"a", KeyCode::A},
        {"A", KeyCode::A},               {"return", KeyCode::Return},
        {"enter", KeyCode::KeypadEnter}, {"left shift", KeyCode::LeftShift},
        {"LeftShift", KeyCode::LeftShift}, {"1", KeyCode::Alpha1},
        {"alpha1", KeyCode::Alpha1},     {"[1]", KeyCode::Keypad1},
        {"f12", KeyCode::F12},           {"up", KeyCode::UpArrow},
        {"escape", KeyCode::Escape},     {"page down", KeyCode::PageDown},
        {"+", KeyCode::Plus},            {"-", KeyCode::Minus},
        {"bogus", KeyCode::None},        {"", KeyCode::None},
    };
    for (auto& [name, code] : cases) EXPECT_EQ(KeyCodeFromName(name), code) << name;
    // Each code from 1 up must have a name of its own: if two shared one, the lookup could return
    // only one of them and the other would fail here.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(code)), code) << KeyCodeName(code);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "None");
}

}  // namespace

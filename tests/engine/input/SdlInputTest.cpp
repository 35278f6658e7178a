// The SDL backend: SDL events become keys, text, mouse and touches in pixels with the origin bottom-left.
#include <gtest/gtest.h>
#include <SDL.h>
#include "engine/input/InputSystem.h"

using namespace vk;

namespace {

// Builds SDL events by hand and passes them to Input::HandleSdlEvent, then runs a frame and reads
// the result through the same Input calls the game uses. The helpers zero the event first and fill
// in the fields the tests rely on. A window id of 0 stands for no real window, so most positions
// are worked out from the fallback size the fixture sets, and the last test repeats the conversion
// with a real window. SDL measures y down from the top while the engine measures it up from the
// bottom, so the expected values are flipped.
SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

// x and y are whole pixels from the window's top left; dx and dy are the relative motion, set
// separately and not derived from them.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 window = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 window = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window;
    return e;
}

struct SdlInputFixture : ::testing::Test {
    SdlInputFixture() : world(std::make_unique<VirtualClock>(1.0 / 60)) {
        // The 800 by 600 set here is where the 799 and 599 in the expected positions come from.
        input().SetFallbackWindowSize(800, 600);
    }
    InputSystem& input() { return world.Service<InputSystem>(); }
    World world;
};

TEST_F(SdlInputFixture, KeysIgnoreRepeatsAndTextArrives) {
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed-size array, so the copy is bounded and always
    // terminated.
    SDL_strlcpy(text.text.text, "a", sizeof(text.text.text));
    Input::HandleSdlEvent(text);
    world.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::KeypadEnter));
    // Keypad Enter adds a newline, and it comes first because its event was sent before the text.
    EXPECT_EQ(Input::inputString(), "\na");

    Input::HandleSdlEvent(Key(SDL_KEYUP, SDLK_a));
    // Sent after the release in the same frame: if it counted as a press, the key would read as
    // held again.
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1));  // auto-repeat is not a new press
    world.RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));

    // SDL numbers the keypad keys 1 to 9 and then 0, unlike the digit row, so 0 and 7 are both
    // checked.
    const std::pair<SDL_Keycode, KeyCode> map[] = {
        {SDLK_SPACE, KeyCode::Space}, {SDLK_RETURN, KeyCode::Return}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F11, KeyCode::F11},     {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_7, KeyCode::Keypad7},
        {SDLK_7, KeyCode::Alpha7},    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_ESCAPE, KeyCode::Escape},
    };
    for (auto [sym, code] : map) Input::HandleSdlEvent(Key(SDL_KEYDOWN, sym));
    world.RunFrame();
    for (auto [sym, code] : map) EXPECT_TRUE(Input::GetKeyDown(code)) << KeyCodeName(code);
}

TEST_F(SdlInputFixture, MouseTurnsYUpAndWheelFollowsDirection) {
    Input::HandleSdlEvent(Motion(10, 20, 4, 6));
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    // The button event carries its own position, which replaces the (10, 20) of the motion before
    // it. The axes below still show only the motion's 4 and 6, so this shift does not count as
    // movement.
    down.button.x = 12;
    down.button.y = 0;
    Input::HandleSdlEvent(down);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    // A flipped wheel reports the opposite sign, so 1 becomes -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Input::HandleSdlEvent(wheel);
    world.RunFrame();
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 599, 0));  // the top row is the highest pixel row
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.4f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.6f, 1e-6f);   // SDL's y grows downward
    // SDL's right button comes out as engine button 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up event is sent here; losing the focus alone must release the held button, or it
    // would stay down.
    Input::HandleSdlEvent(focus);
    world.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(SdlInputFixture, FingersArriveInPixels) {
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
    world.RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // A quarter from the top is three quarters from the bottom: 0.75 * 599 = 449.25. The factor is
    // the size less one, so that 1.0 lands on the last pixel.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * 799, 0.75f * 599));

    Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    world.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Moving from 0.25 to 0.5 goes down the screen, so the change is negative, about -149.75
    // pixels.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, -0.25f * 599, 1e-3f);

    Input::HandleSdlEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    world.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// With SDL video running, positions come from the window the event names, and the cursor state reaches SDL.
TEST_F(SdlInputFixture, UsesTheEventsWindowSize) {
    // A machine without a usable video driver skips the test instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // The size differs from the fallback, so the results show which of the two was used.
    SDL_Window* w = SDL_CreateWindow("input", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    if (!w) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << SDL_GetError();
    }
    Uint32 id = SDL_GetWindowID(w);
    Input::HandleSdlEvent(Motion(0, 0, 0, 0, id));
    Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 1.0f, 1.0f, id));
    world.RunFrame();
    // The top row of a window 240 pixels high is 239.
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 239, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    // The far corner in SDL's terms, (1, 1), is the bottom right: 320 - 1 = 319 across and 0 up.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(319, 0));

    Input::SetCursorLockState(CursorLockMode::Locked);
    EXPECT_TRUE(Input::cursorLocked());
    Input::SetCursorLockState(CursorLockMode::None);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

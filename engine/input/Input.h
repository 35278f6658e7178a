// The static input API the game reads: keys, named axes, mouse, touches, typed text and the cursor.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace vk {

class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;         // smallest number not used by another finger when this one went down
    Vector2 position;         // pixels, origin bottom-left, y up
    Vector2 deltaPosition;    // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class CursorLockMode { None, Locked, Confined };

// A key axis (or button) beyond the built-in ones, as a project's input settings define it.
struct AxisSettings {
    std::string name;
    std::vector<KeyCode> positive, negative;
    float gravity = 3, sensitivity = 3;  // units per second toward rest and toward the pressed side
    bool snap = true;                    // pressing the opposite side jumps to 0 first
    int mouseButton = -1;                // a mouse button that also drives the positive side
};

// Everything reads the current world's InputSystem: state changes only at the start of a frame, so every
// component sees the same input for the whole frame.
struct Input {
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();                 // any key or mouse button held
    static bool anyKeyDown();             // any key or mouse button went down this frame

    // Named axes: "Horizontal", "Vertical", "Jump" (smoothed key axes), "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel"; also the buttons "Fire1", "Fire2", "Fire3", "Submit", "Cancel".
    // An unknown name logs an error once and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);  // key axes: -1, 0 or 1 without smoothing
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Zeroes the smoothed axes until keys are pressed again.
    static void ResetInputAxes();
    // Adds an axis, or replaces the one of that name, for this and every later world.
    static void DefineAxis(const AxisSettings& settings);

    // Buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, y up; z is 0.
    static Vector3 mousePosition();
    // Wheel notches this frame (y up/away from the user positive).
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }

    static int touchCount();
    // Out-of-range indices log an error and give a default touch.
    static Touch GetTouch(int index);
    // The desktop build has no touch screen: both are false unless touch emulation is on. `--touch` turns
    // emulation on, and then both read true, so that every touch and phone path of the game can be played
    // with the mouse (the left button is finger 0).
    static bool touchSupported();
    static bool isMobilePlatform();
    static void SetTouchEmulation(bool on);
    static bool touchEmulation();

    // Text typed this frame (UTF-8); Backspace adds "\b" and Return or keypad Enter add "\n".
    static const std::string& inputString();

    // The cursor state is kept even without a window; with SDL video running it is applied at once
    // (relative mouse mode while locked, window grab while confined).
    static void SetCursorLockState(CursorLockMode mode);
    static CursorLockMode cursorLockState();
    static bool cursorLocked() { return cursorLockState() == CursorLockMode::Locked; }
    static void SetCursorVisible(bool visible);
    static bool cursorVisible();

    // Injects events for the next frame start (tests and scenario scripts).
    static ScriptedInput& Scripted();
    // Queues an SDL event for the current world's input (nothing without a world); subscribe it to the
    // window's event stream: `Window::sdlEvents().Subscribe(&vk::Input::HandleSdlEvent)`.
    static void HandleSdlEvent(const SDL_Event& e);
};

}  // namespace vk

// The input world service: events from SDL and from scripts, turned into each frame's state at frame start.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace vk {

class InputSystem;

// One input event, as both backends deliver it. Positions are pixels with the origin bottom-left.
struct InputEvent {
    enum class Kind {
        KeyDown, KeyUp,
        MouseMove,     // position (and delta if hasDelta; otherwise delta is taken from the previous position)
        MouseMotion,   // delta only, the position stays (a locked cursor)
        MouseButtonDown, MouseButtonUp,
        Scroll,        // delta in notches
        TouchBegin, TouchMove, TouchEnd, TouchCancel,
        Text,
        ReleaseAll,    // focus lost: every held key and button goes up, every touch is cancelled
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;
    Vector2 position;
    Vector2 delta;
    bool hasDelta = false;
    bool hasPosition = false;           // for mouse buttons and finger ends, which may carry none
    bool synthesizedFromTouch = false;  // SDL's mouse events made from fingers never emulate a touch
    int64_t touchId = 0;                // backend's finger id; fingerIds are assigned from these
    std::string text;
    int delayFrames = 0;                // frame starts to skip before applying
};

// Injection API for tests and scenario scripts; every call takes effect at the next frame start, in order.
class ScriptedInput {
public:
    explicit ScriptedInput(InputSystem& system) : system_(system) {}
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down at the next frame start, up at the one after.
    void KeyTap(KeyCode key);
    // Absolute pointer position; the motion axes see the distance from the previous position.
    void MouseMove(Vector2 position);
    // Relative motion only, as with a locked cursor.
    void MouseMotion(Vector2 delta);
    void MouseButton(int button, bool down);
    // Moves to the position, presses at the next frame start and releases at the one after.
    void Click(int button, Vector2 position);
    void Scroll(float notchesY, float notchesX = 0);
    void TouchBegin(int id, Vector2 position);
    void TouchMove(int id, Vector2 position);
    void TouchEnd(int id);
    void TouchCancel(int id);
    // Begins at the next frame start and ends at the one after.
    void Tap(int id, Vector2 position);
    void TypeText(std::string_view utf8);
    void ReleaseAll();

private:
    void Push(InputEvent e);
    InputSystem& system_;
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Input);
    static constexpr int kMouseButtons = 5;
    // Touch id reserved for the finger the mouse emulates.
    static constexpr int64_t kMouseTouchId = std::numeric_limits<int64_t>::min();

    InputSystem();
    ~InputSystem() override;

    void OnFrameStart() override;

    // Backends.
    void Enqueue(InputEvent e) { pending_.push_back(std::move(e)); }
    void HandleSdlEvent(const SDL_Event& e);
    ScriptedInput& scripted() { return scripted_; }
    // Size used to turn SDL's normalised finger positions into pixels when the event names no window.
    void SetFallbackWindowSize(int width, int height) { fallbackWidth_ = width; fallbackHeight_ = height; }

    // State of the current frame.
    bool key(KeyCode k) const { return Valid(k) && held_[Index(k)]; }
    bool keyDown(KeyCode k) const { return Valid(k) && down_[Index(k)]; }
    bool keyUp(KeyCode k) const { return Valid(k) && up_[Index(k)]; }
    bool anyKey() const;
    bool anyKeyDown() const { return anyDown_; }
    bool mouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scroll_; }
    const std::string& text() const { return text_; }
    const std::vector<Touch>& touches() const { return touchView_; }

    float axis(std::string_view name, bool raw);
    bool button(std::string_view name, int which);  // which: 0 held, 1 down, 2 up
    void ResetAxes();

    CursorLockMode cursorLockState() const { return lockState_; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorLockState(CursorLockMode mode);
    void SetCursorVisible(bool visible);

    // Project-wide axis definitions beyond the built-in ones; every new input service starts with them.
    static void DefineAxisEverywhere(const AxisSettings& settings);
    void DefineAxis(const AxisSettings& settings);

private:
    struct AxisDef : AxisSettings {
        enum class Type { Keys, MouseX, MouseY, Wheel };
        Type type = Type::Keys;
        float value = 0;
    };
    struct TouchState {
        Touch touch;
        int64_t touchId = 0;
        bool endPending = false;     // ended in the frame it began: reported as Ended on the next frame
        bool cancelPending = false;
    };

    static bool Valid(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    void Apply(const InputEvent& e);
    void Press(KeyCode k);
    void Release(KeyCode k);
    void PressButton(int b);
    void ReleaseButton(int b);
    TouchState* FindTouch(int64_t id);
    void BeginTouch(int64_t id, Vector2 pos);
    void MoveTouch(int64_t id, Vector2 pos);
    void EndTouch(int64_t id, bool cancel);
    float RawKeyAxis(const AxisDef& a) const;
    AxisDef* FindAxis(std::string_view name);
    void ApplyCursorToSdl();

    ScriptedInput scripted_{*this};
    std::deque<InputEvent> pending_;
    std::deque<InputEvent> later_;  // the frame start's scratch for events held back, kept to reuse its storage
    std::array<bool, kKeyCodeCount> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    bool anyDown_ = false;
    Vector2 mousePosition_, mouseDelta_, scroll_;
    std::string text_;
    std::vector<TouchState> touches_;
    std::vector<Touch> touchView_;
    std::vector<AxisDef> axes_;
    std::vector<std::string> unknownAxesReported_;
    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    bool cursorTouched_ = false;  // the SDL cursor was changed and is restored when the world goes
    int fallbackWidth_ = 0, fallbackHeight_ = 0;
};

}  // namespace vk

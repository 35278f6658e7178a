// The input service's frame logic: applying queued events, touch phases, the named axes and the scripted backend.
#include "engine/input/InputSystem.h"
#include <algorithm>
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace vk {

namespace {
// Scales both mouse movement and the wheel: 25 pixels of movement read as 2.5, one wheel notch as
// 0.1.
constexpr float kMouseAxisSensitivity = 0.1f;
// Buttons are meant to read as pressed at once; the large rates make the smoothing a single step.
constexpr float kButtonRate = 1000.0f;

// Axes defined by the project, kept for the whole process so that each new InputSystem can add
// them. As a function-local static, the list is built on first use, whatever the order of static
// initialization elsewhere.
std::vector<AxisSettings>& ProjectAxes() {
    static std::vector<AxisSettings> axes;
    return axes;
}
}  // namespace

InputSystem::InputSystem() {
    using T = AxisDef::Type;
    auto keys = [&](std::string name, std::vector<KeyCode> pos, std::vector<KeyCode> neg, float rate, bool snap,
                    int mouseButton = -1) {
        // One rate serves as both gravity and sensitivity, so the built-in axes rise and fall
        // equally fast. At rate 3 a key takes a third of a second to go from 0 to 1.
        DefineAxis(AxisSettings{std::move(name), std::move(pos), std::move(neg), rate, rate, snap, mouseButton});
    };
    keys("Horizontal", {KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}, 3, true);
    keys("Vertical", {KeyCode::UpArrow, KeyCode::W}, {KeyCode::DownArrow, KeyCode::S}, 3, true);
    keys("Jump", {KeyCode::Space}, {}, 3, true);
    keys("Fire1", {KeyCode::LeftControl}, {}, kButtonRate, false, 0);
    keys("Fire2", {KeyCode::LeftAlt}, {}, kButtonRate, false, 1);
    keys("Fire3", {KeyCode::LeftShift}, {}, kButtonRate, false, 2);
    keys("Submit", {KeyCode::Return, KeyCode::KeypadEnter}, {}, kButtonRate, false);
    keys("Cancel", {KeyCode::Escape}, {}, kButtonRate, false);
    const std::pair<const char*, T> mouseAxes[] = {{"Mouse X", T::MouseX}, {"Mouse Y", T::MouseY},
                                                   {"Mouse ScrollWheel", T::Wheel}};
    for (auto [name, type] : mouseAxes) {
        AxisDef a;
        a.name = name;
        a.type = type;
        axes_.push_back(std::move(a));
    }
    // Project axes come last, so one that shares a name with a built-in axis replaces it.
    for (const auto& s : ProjectAxes()) DefineAxis(s);
}

void InputSystem::DefineAxisEverywhere(const AxisSettings& settings) {
    auto& axes = ProjectAxes();
    // Dropping the old entry of that name keeps at most one per name, so redefining an axis does
    // not grow the list.
    std::erase_if(axes, [&](const AxisSettings& a) { return a.name == settings.name; });
    axes.push_back(settings);
}

void InputSystem::DefineAxis(const AxisSettings& settings) {
    AxisDef def;
    // Copies only the settings part of the definition; type and value keep the defaults of
    // AxisDef.
    static_cast<AxisSettings&>(def) = settings;
    for (auto& a : axes_)
        if (a.name == settings.name) {
            // A key axis redefined while in use keeps its smoothed value, so it does not jump. A
            // mouse axis has no smoothed value to hand on, so its replacement starts at 0.
            def.value = a.type == AxisDef::Type::Keys ? a.value : 0;
            a = std::move(def);
            return;
        }
    axes_.push_back(std::move(def));
}

InputSystem::~InputSystem() {
    // A lock or hidden cursor must not outlast the world that asked for it. The fields are reset
    // before the call because it takes no arguments.
    if (cursorTouched_) {
        lockState_ = CursorLockMode::None;
        cursorVisible_ = true;
        ApplyCursorToSdl();
    }
}

// Runs in a fixed order: clear what lasts one frame, age the touches, apply the queued events,
// publish the touches, then move the axes. Held keys and buttons are not cleared here; only events
// change them.
void InputSystem::OnFrameStart() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    anyDown_ = false;
    mouseDelta_ = {};
    scroll_ = {};
    text_.clear();

    // Finished touches were visible for their one frame and go now. This must precede the loop
    // below, or a touch that it turns to Ended would be removed before anyone saw it.
    std::erase_if(touches_, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.touch.deltaPosition = {};
        // Delivers an end that was held back while the touch showed Began. A tap within one frame
        // thus reads Began in frame 1, Ended in frame 2, and is gone in frame 3.
        if (t.endPending) t.touch.phase = TouchPhase::Ended;
        else if (t.cancelPending) t.touch.phase = TouchPhase::Canceled;
        else t.touch.phase = TouchPhase::Stationary;
        t.endPending = t.cancelPending = false;
    }

    // Events queued for later frames keep their order among themselves (in a kept deque, swapped in after).
    later_.clear();
    while (!pending_.empty()) {
        InputEvent e = std::move(pending_.front());
        pending_.pop_front();
        // An event with a delay of 1 is put back with 0 at this frame start and applied at the
        // next one.
        if (e.delayFrames > 0) {
            --e.delayFrames;
            later_.push_back(std::move(e));
        } else {
            Apply(e);
        }
    }
    // The loop has emptied pending_, so the swap leaves the delayed events in it and gives later_
    // the empty queue.
    pending_.swap(later_);

    touchView_.clear();
    for (auto& t : touches_) touchView_.push_back(t.touch);

    // Axes follow real time, so that a paused game's menus still steer.
    const float dt = World::Exists() ? World::Get().time().unscaledDeltaTime : 0.0f;
    // Comes after the events, so a key pressed this frame already moves its axis. With sensitivity
    // 3 and a frame of 0.02 s, the value moves by 0.06 toward the raw target.
    for (auto& a : axes_) {
        if (a.type != AxisDef::Type::Keys) continue;
        float raw = RawKeyAxis(a);
        if (raw != 0) {
            // Opposite signs give a negative product. At 0.6 with the other side now pressed, the
            // value drops to 0 and then heads for -1, instead of first running down from 0.6.
            if (a.snap && a.value * raw < 0) a.value = 0;
            a.value = Mathf::MoveTowards(a.value, raw, a.sensitivity * dt);
        } else {
            a.value = Mathf::MoveTowards(a.value, 0, a.gravity * dt);
        }
    }
}

void InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    // With emulation on, the left mouse button acts as a finger. Mouse events made from a real
    // touch are left out, or one finger would be counted twice.
    const bool emulate = Input::touchEmulation() && !e.synthesizedFromTouch;
    switch (e.kind) {
        case K::KeyDown:
            Press(e.key);
            // Added even when Press ignores the key as already held, so key repeat keeps deleting
            // characters or adding line breaks.
            if (e.key == KeyCode::Backspace) text_ += '\b';
            if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) text_ += '\n';
            break;
        case K::KeyUp: Release(e.key); break;
        case K::MouseMove: {
            // Without a delta of its own, the event's movement is measured from the old position,
            // so this must come before the position is updated. From (100, 50) to (110, 45) gives
            // (10, -5).
            Vector2 d = e.hasDelta ? e.delta : e.position - mousePosition_;
            mouseDelta_ += d;
            mousePosition_ = e.position;
            if (emulate && mouseHeld_[0]) MoveTouch(kMouseTouchId, mousePosition_);
            break;
        }
        // Movement without a position: the mouse axes see it, while mousePosition_ stays where it
        // was.
        case K::MouseMotion: mouseDelta_ += e.delta; break;
        case K::MouseButtonDown:
            if (e.button < 0 || e.button >= kMouseButtons) break;
            if (e.hasPosition) mousePosition_ = e.position;
            PressButton(e.button);
            if (emulate && e.button == 0) BeginTouch(kMouseTouchId, mousePosition_);
            break;
        case K::MouseButtonUp:
            if (e.button < 0 || e.button >= kMouseButtons) break;
            if (e.hasPosition) mousePosition_ = e.position;
            ReleaseButton(e.button);
            // Not tied to emulate, so a finger begun by the mouse still ends if emulation was
            // switched off while the button was down. Without such a touch the call does nothing.
            if (e.button == 0) EndTouch(kMouseTouchId, false);
            break;
        case K::Scroll: scroll_ += e.delta; break;
        case K::TouchBegin: BeginTouch(e.touchId, e.position); break;
        case K::TouchMove: MoveTouch(e.touchId, e.position); break;
        case K::TouchEnd:
        case K::TouchCancel:
            // The last movement has to be applied first, since a touch that has ended is no longer
            // found by MoveTouch.
            if (e.hasPosition) MoveTouch(e.touchId, e.position);
            EndTouch(e.touchId, e.kind == K::TouchCancel);
            break;
        case K::Text: text_ += e.text; break;
        case K::ReleaseAll:
            for (int i = 1; i < kKeyCodeCount; ++i)
                if (held_[i]) Release(static_cast<KeyCode>(i));
            for (int b = 0; b < kMouseButtons; ++b)
                if (mouseHeld_[b]) ReleaseButton(b);
            // EndTouch only sets a phase or a flag and never removes an entry, so calling it
            // inside this loop is fine.
            for (auto& t : touches_) EndTouch(t.touchId, true);
            break;
    }
}

void InputSystem::Press(KeyCode k) {
    // A repeated press of a held key is ignored, so keyDown is true only in the frame of the real
    // press.
    if (!Valid(k) || held_[Index(k)]) return;
    held_[Index(k)] = down_[Index(k)] = true;
    anyDown_ = true;
}

void InputSystem::Release(KeyCode k) {
    // Without a press before it, a release reports nothing. A press and release applied in the
    // same frame leave both down_ and up_ set, with held_ false.
    if (!Valid(k) || !held_[Index(k)]) return;
    held_[Index(k)] = false;
    up_[Index(k)] = true;
}

void InputSystem::PressButton(int b) {
    if (mouseHeld_[b]) return;
    mouseHeld_[b] = mouseDown_[b] = true;
    anyDown_ = true;
}

void InputSystem::ReleaseButton(int b) {
    if (!mouseHeld_[b]) return;
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
}

// Finds only a touch that is still down. Ended ones stay in the list for a while, and skipping
// them lets the same id begin again in the meantime. The pointer is good only until touches_
// changes size.
InputSystem::TouchState* InputSystem::FindTouch(int64_t id) {
    for (auto& t : touches_)
        if (t.touchId == id && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled &&
            !t.endPending && !t.cancelPending)
            return &t;
    return nullptr;
}

void InputSystem::BeginTouch(int64_t id, Vector2 pos) {
    if (FindTouch(id)) return;
    int finger = 0;
    auto used = [&](int f) {
        return std::any_of(touches_.begin(), touches_.end(),
                           [&](const TouchState& t) { return t.touch.fingerId == f; });
    };
    while (used(finger)) ++finger;
    TouchState t;
    t.touchId = id;
    t.touch.fingerId = finger;
    t.touch.position = pos;
    t.touch.phase = TouchPhase::Began;
    touches_.push_back(t);
}

void InputSystem::MoveTouch(int64_t id, Vector2 pos) {
    TouchState* t = FindTouch(id);
    if (!t || pos == t->touch.position) return;
    // A finger that went down this frame reports Began with no movement; it moves from the next frame on.
    if (t->touch.phase != TouchPhase::Began) {
        // Several moves in one frame add up: steps of 3 and 2 pixels report a delta of 5.
        t->touch.deltaPosition += pos - t->touch.position;
        t->touch.phase = TouchPhase::Moved;
    }
    t->touch.position = pos;
}

void InputSystem::EndTouch(int64_t id, bool cancel) {
    TouchState* t = FindTouch(id);
    if (!t) return;
    // A finger that goes down and up between two frames still shows Began for a frame, so taps are never lost.
    if (t->touch.phase == TouchPhase::Began) {
        (cancel ? t->cancelPending : t->endPending) = true;
    } else {
        t->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    }
}

bool InputSystem::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

float InputSystem::RawKeyAxis(const AxisDef& a) const {
    auto anyHeld = [&](const std::vector<KeyCode>& ks) {
        return std::any_of(ks.begin(), ks.end(), [&](KeyCode k) { return key(k); });
    };
    // A negative mouseButton means none and must be tested before it is used as an index. Both
    // sides held cancel out to 0, so the axis then returns to rest at its gravity rate.
    bool pos = anyHeld(a.positive) || (a.mouseButton >= 0 && mouseHeld_[a.mouseButton]);
    bool neg = anyHeld(a.negative);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

// Names are compared exactly, including case. The list of reported names belongs to this service,
// so a new world reports an unknown name once more. The returned pointer lasts only until an axis
// is added.
InputSystem::AxisDef* InputSystem::FindAxis(std::string_view name) {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    if (std::find(unknownAxesReported_.begin(), unknownAxesReported_.end(), name) == unknownAxesReported_.end()) {
        unknownAxesReported_.emplace_back(name);
        Log::Error("Input axis " + std::string(name) + " is not set up");
    }
    return nullptr;
}

float InputSystem::axis(std::string_view name, bool raw) {
    AxisDef* a = FindAxis(name);
    if (!a) return 0;
    switch (a->type) {
        // The raw value is worked out from the keys at once, while the smoothed one was fixed at
        // the frame start. The mouse axes below ignore raw and give this frame's total movement,
        // not a rate.
        case AxisDef::Type::Keys: return raw ? RawKeyAxis(*a) : a->value;
        case AxisDef::Type::MouseX: return mouseDelta_.x * kMouseAxisSensitivity;
        case AxisDef::Type::MouseY: return mouseDelta_.y * kMouseAxisSensitivity;
        case AxisDef::Type::Wheel: return scroll_.y * kMouseAxisSensitivity;
    }
    return 0;
}

bool InputSystem::button(std::string_view name, int which) {
    AxisDef* a = FindAxis(name);
    if (!a || a->type != AxisDef::Type::Keys) return false;
    // Each key is tested by itself: with D held, pressing RightArrow reports "Horizontal" as down
    // again, and letting go of one of them reports up while the other is still held.
    auto test = [&](KeyCode k) { return which == 0 ? key(k) : which == 1 ? keyDown(k) : keyUp(k); };
    for (const auto* list : {&a->positive, &a->negative})
        for (KeyCode k : *list)
            if (test(k)) return true;
    if (a->mouseButton >= 0) {
        int b = a->mouseButton;
        return which == 0 ? mouseButton(b) : which == 1 ? mouseButtonDown(b) : mouseButtonUp(b);
    }
    return false;
}

void InputSystem::ResetAxes() {
    for (auto& a : axes_) a.value = 0;
}

void InputSystem::SetCursorLockState(CursorLockMode mode) {
    lockState_ = mode;
    ApplyCursorToSdl();
}

void InputSystem::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    ApplyCursorToSdl();
}

// ---------------------------------------------------------------- scripted backend

namespace {

// The event makers the scripted calls share; a release that follows a press in the same call waits a frame,
// so the press is seen on its own first.
InputEvent KeyEvent(InputEvent::Kind kind, KeyCode key, int delayFrames = 0) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.delayFrames = delayFrames;
    return e;
}

InputEvent ButtonEvent(InputEvent::Kind kind, int button, int delayFrames = 0) {
    InputEvent e;
    e.kind = kind;
    e.button = button;
    e.delayFrames = delayFrames;
    return e;
}

// Finger ends and cancels leave the position at zero.
InputEvent TouchEvent(InputEvent::Kind kind, int id, Vector2 position = {}, int delayFrames = 0) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.position = position;
    e.delayFrames = delayFrames;
    return e;
}

}  // namespace

// Scripted events share the queue with the rest and take effect at the next OnFrameStart, in the
// order they were pushed.
void ScriptedInput::Push(InputEvent e) { system_.Enqueue(std::move(e)); }

void ScriptedInput::KeyDown(KeyCode key) { Push(KeyEvent(InputEvent::Kind::KeyDown, key)); }

void ScriptedInput::KeyUp(KeyCode key) { Push(KeyEvent(InputEvent::Kind::KeyUp, key)); }

void ScriptedInput::KeyTap(KeyCode key) {
    KeyDown(key);
    // The delay of 1 puts the release one frame after the press. Applied together, the key would
    // never read as held and its axis would not move.
    Push(KeyEvent(InputEvent::Kind::KeyUp, key, 1));
}

void ScriptedInput::MouseMove(Vector2 position) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.position = position;
    Push(e);
}

void ScriptedInput::MouseMotion(Vector2 delta) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMotion;
    e.delta = delta;
    Push(e);
}

void ScriptedInput::MouseButton(int button, bool down) {
    Push(ButtonEvent(down ? InputEvent::Kind::MouseButtonDown : InputEvent::Kind::MouseButtonUp, button));
}

void ScriptedInput::Click(int button, Vector2 position) {
    // Button events made here carry no position, so the move must be queued first for the press,
    // and any emulated touch, to land at the right place.
    MouseMove(position);
    MouseButton(button, true);
    Push(ButtonEvent(InputEvent::Kind::MouseButtonUp, button, 1));
}

void ScriptedInput::Scroll(float notchesY, float notchesX) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    // The vertical amount comes first in the parameters but is stored as y, the part that "Mouse
    // ScrollWheel" reads.
    e.delta = {notchesX, notchesY};
    Push(e);
}

void ScriptedInput::TouchBegin(int id, Vector2 position) {
    Push(TouchEvent(InputEvent::Kind::TouchBegin, id, position));
}

void ScriptedInput::TouchMove(int id, Vector2 position) { Push(TouchEvent(InputEvent::Kind::TouchMove, id, position)); }

void ScriptedInput::TouchEnd(int id) { Push(TouchEvent(InputEvent::Kind::TouchEnd, id)); }

void ScriptedInput::TouchCancel(int id) { Push(TouchEvent(InputEvent::Kind::TouchCancel, id)); }

void ScriptedInput::Tap(int id, Vector2 position) {
    TouchBegin(id, position);
    // The touch shows Began in the first frame and Ended in the second.
    Push(TouchEvent(InputEvent::Kind::TouchEnd, id, {}, 1));
}

void ScriptedInput::TypeText(std::string_view utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    // The event needs its own copy, because the caller's text may be gone by the time the queue is
    // applied.
    e.text = std::string(utf8);
    Push(e);
}

// Queued like the rest, so it also releases what earlier events in the queue pressed. A delayed
// release from KeyTap or Click that arrives afterwards finds nothing held and is ignored.
void ScriptedInput::ReleaseAll() {
    InputEvent e;
    e.kind = InputEvent::Kind::ReleaseAll;
    Push(e);
}

}  // namespace vk

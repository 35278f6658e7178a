// The SDL backend of input: SDL events turned into input events in pixels with the origin bottom-left.
#include <SDL.h>
#include "engine/input/InputSystem.h"

namespace vk {

namespace {

// Converts each SDL event into at most one InputEvent and queues it, leaving the held state
// untouched until the queue is applied at frame start. Key symbols, button numbers and coordinates
// are first mapped to the engine's own; events with no counterpart are dropped. Pointer and finger
// positions go through the geometry of the window they belong to, which supplies the pixel scale
// and the height needed to flip the vertical axis. Control also runs the other way at the end,
// where the wanted cursor state is pushed to SDL.
KeyCode FromSdl(SDL_Keycode sym, SDL_Scancode sc) {
    // The symbol is tried before the physical position, so letters follow the user's layout: the
    // key that types "a" is KeyCode::A wherever it sits.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL orders the keypad digits 1 to 9 and then 0, so the run starts at 1 and zero has its own
    // case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_PLUS: return KeyCode::Plus;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        default: break;
    }
    // Layouts whose keys produce no Latin symbol still move with WASD and type digits by position.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // Scancodes also place 0 after 9, hence the base of Alpha1 and the separate test for zero.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return KeyCode::Alpha0;
    return KeyCode::None;
}

// SDL numbers the middle button before the right one, while the engine has right as 1 and middle
// as 2. Results stay within 0 to 4, matching kMouseButtons, and -1 tells the caller to drop the
// event.
int FromSdlButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Drawable size of the window an event belongs to and the scale from window points to pixels.
struct Geometry {
    int width = 0, height = 0;
    float sx = 1, sy = 1;
};

// Looks for the event's window, then the one with keyboard focus, then the one under the mouse.
// Without video or any such window, the fallback size is returned with a scale of 1.
Geometry WindowGeometry(Uint32 windowId, int fallbackW, int fallbackH) {
    Geometry g{fallbackW, fallbackH, 1, 1};
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return g;
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    if (!w) return g;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowSizeInPixels(w, &g.width, &g.height);
    // Guards the divisions; a window reporting a zero size keeps the scale of 1. On a high-density
    // display, 800 points across 1600 pixels gives sx = 2.
    if (ww > 0 && wh > 0) {
        g.sx = static_cast<float>(g.width) / static_cast<float>(ww);
        g.sy = static_cast<float>(g.height) / static_cast<float>(wh);
    }
    return g;
}

// SDL counts window rows from the top; the engine counts pixels from the bottom-left.
Vector2 MousePixels(const Geometry& g, int x, int y) {
    // The height is already in pixels, so only y is scaled before subtracting. With a height of
    // 600 and a scale of 1, row 0 becomes 599 and row 599 becomes 0.
    return {static_cast<float>(x) * g.sx, static_cast<float>(g.height - 1) - static_cast<float>(y) * g.sy};
}

Vector2 FingerPixels(const Geometry& g, float nx, float ny) {
    // Finger positions run from 0 to 1 with 0 at the top, so they are stretched over the last
    // pixel index: at width 1921, nx = 0.5 gives 960.
    return {nx * static_cast<float>(g.width - 1), (1.0f - ny) * static_cast<float>(g.height - 1)};
}

}  // namespace

void InputSystem::HandleSdlEvent(const SDL_Event& ev) {
    using K = InputEvent::Kind;
    InputEvent e;
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is ignored so that holding a key queues a single KeyDown.
            if (ev.key.repeat) return;
            e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            e.key = FromSdl(ev.key.keysym.sym, ev.key.keysym.scancode);
            if (e.key == KeyCode::None) return;
            break;
        case SDL_TEXTINPUT:
            e.kind = K::Text;
            e.text = ev.text.text;
            break;
        case SDL_MOUSEMOTION: {
            Geometry g = WindowGeometry(ev.motion.windowID, fallbackWidth_, fallbackHeight_);
            e.kind = K::MouseMove;
            e.position = MousePixels(g, ev.motion.x, ev.motion.y);
            // The vertical motion changes sign because SDL's y grows downwards. SDL's own relative
            // motion is passed on because in relative mode the position does not reflect how far
            // the mouse moved.
            e.delta = {static_cast<float>(ev.motion.xrel) * g.sx, -static_cast<float>(ev.motion.yrel) * g.sy};
            e.hasDelta = true;
            e.synthesizedFromTouch = ev.motion.which == SDL_TOUCH_MOUSEID;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Geometry g = WindowGeometry(ev.button.windowID, fallbackWidth_, fallbackHeight_);
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseButtonDown : K::MouseButtonUp;
            e.button = FromSdlButton(ev.button.button);
            if (e.button < 0) return;
            e.position = MousePixels(g, ev.button.x, ev.button.y);
            e.hasPosition = true;
            e.synthesizedFromTouch = ev.button.which == SDL_TOUCH_MOUSEID;
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the opposite sign, so multiplying by -1 brings
            // both settings to one direction. The precise values keep fractions of a notch.
            float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.kind = K::Scroll;
            e.delta = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With emulation on, fingers SDL makes from the mouse would be a second copy of the mouse's touch.
            if (Input::touchEmulation() && ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            Geometry g = WindowGeometry(ev.tfinger.windowID, fallbackWidth_, fallbackHeight_);
            e.kind = ev.type == SDL_FINGERDOWN ? K::TouchBegin : ev.type == SDL_FINGERUP ? K::TouchEnd : K::TouchMove;
            // Finger ids are combined with the device id so that equal finger ids on two devices
            // stay apart: finger 0 gives 1000003 on device 1 and 2000006 on device 2. Begin, move
            // and end must all use this formula to refer to the same touch.
            e.touchId = static_cast<int64_t>(ev.tfinger.touchId) * 1000003 + static_cast<int64_t>(ev.tfinger.fingerId);
            e.position = FingerPixels(g, ev.tfinger.x, ev.tfinger.y);
            e.hasPosition = true;
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            e.kind = K::ReleaseAll;
            break;
        default: return;
    }
    // Events join the back of the queue, so they keep the order in which SDL delivered them.
    Enqueue(std::move(e));
}

void InputSystem::ApplyCursorToSdl() {
    // Leaving before the flag is set means that a run without video never records the SDL cursor
    // as changed.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    cursorTouched_ = true;
    const bool locked = lockState_ == CursorLockMode::Locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    // Locking hides the cursor whatever cursorVisible_ says, without changing that field, so the
    // requested visibility returns once the lock ends.
    SDL_ShowCursor(cursorVisible_ && !locked ? SDL_ENABLE : SDL_DISABLE);
    // Confinement applies to the window with keyboard focus; if none has it, the grab is left as
    // it was. Modes other than Confined release it.
    if (SDL_Window* w = SDL_GetKeyboardFocus())
        SDL_SetWindowGrab(w, lockState_ == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

}  // namespace vk

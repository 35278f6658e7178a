// Key codes of the keyboard as the engine names them, and their names for scenario scripts.
#pragma once
#include <string>
#include <string_view>

namespace vk {

enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, KeypadEnter, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Delete, Insert, Home, End, PageUp, PageDown,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Plus, Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket,
    BackQuote, CapsLock,
    Count  // number of codes; not a key
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Accepts the lower-case key names of the classic input manager ("space", "a", "1", "return", "enter",
// "left shift", "up", "f5", "[3]" for keypad 3, "+", ...) and the enumerator names ("Space", "Alpha1",
// "KeypadEnter", "LeftShift"), case-insensitively. Unknown names give KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);
// The enumerator's name ("Space", "Alpha1"); "None" for anything out of range.
std::string KeyCodeName(KeyCode code);

}  // namespace vk

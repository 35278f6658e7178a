// Names of the key codes, both the enumerator names and the short names scenario scripts use.
#include "engine/input/KeyCode.h"
#include <array>
#include <cctype>
#include <unordered_map>

namespace vk {

namespace {

// Translates between key codes and their text names through two tables, each built once on first
// use and then only read. The first holds the name of each code, indexed by its number, and
// answers code to name. The second is a hash map built from the first plus short spellings, and
// answers name to code. Its keys are lower-case and queries are lowered before the lookup, which
// is what makes matching case-insensitive.
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::array<std::string, kKeyCodeCount>& EnumNames() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        n[0] = "None";
        // Letters, digits and function keys are filled by offset, so each of these runs must stay
        // contiguous and in order in the enum.
        for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i) {
            n[static_cast<int>(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
            n[static_cast<int>(KeyCode::Keypad0) + i] = "Keypad" + std::to_string(i);
        }
        // The offset starts at 0 but the names at 1: i = 0 gives "F1" and i = 11 gives "F12".
        for (int i = 0; i < 12; ++i) n[static_cast<int>(KeyCode::F1) + i] = "F" + std::to_string(i + 1);
        // A code added to the enum outside the runs above needs an entry here; without one its
        // name stays empty, and the empty string becomes its key in the lookup table.
        const std::pair<KeyCode, const char*> rest[] = {
            {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"}, {KeyCode::LeftArrow, "LeftArrow"},
            {KeyCode::RightArrow, "RightArrow"}, {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"},
            {KeyCode::KeypadEnter, "KeypadEnter"}, {KeyCode::Escape, "Escape"}, {KeyCode::Backspace, "Backspace"},
            {KeyCode::Tab, "Tab"}, {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"},
            {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
            {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"}, {KeyCode::Delete, "Delete"},
            {KeyCode::Insert, "Insert"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
            {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"}, {KeyCode::KeypadPlus, "KeypadPlus"},
            {KeyCode::KeypadMinus, "KeypadMinus"}, {KeyCode::KeypadMultiply, "KeypadMultiply"},
            {KeyCode::KeypadDivide, "KeypadDivide"}, {KeyCode::KeypadPeriod, "KeypadPeriod"},
            {KeyCode::Plus, "Plus"}, {KeyCode::Minus, "Minus"}, {KeyCode::Equals, "Equals"},
            {KeyCode::Comma, "Comma"}, {KeyCode::Period, "Period"}, {KeyCode::Slash, "Slash"},
            {KeyCode::Backslash, "Backslash"}, {KeyCode::Semicolon, "Semicolon"}, {KeyCode::Quote, "Quote"},
            {KeyCode::LeftBracket, "LeftBracket"}, {KeyCode::RightBracket, "RightBracket"},
            {KeyCode::BackQuote, "BackQuote"}, {KeyCode::CapsLock, "CapsLock"},
        };
        for (auto& [code, name] : rest) n[static_cast<int>(code)] = name;
        return n;
    }();
    return names;
}

// Later assignments overwrite earlier ones under the same key, so a new alias must not reuse a
// spelling that belongs to another code.
const std::unordered_map<std::string, KeyCode>& NameTable() {
    static const std::unordered_map<std::string, KeyCode> table = [] {
        std::unordered_map<std::string, KeyCode> t;
        const auto& names = EnumNames();
        // Starts at 1 to leave None out; looking up "none" still gives KeyCode::None, as a name
        // that is not found.
        for (int i = 1; i < kKeyCodeCount; ++i) t[Lower(names[i])] = static_cast<KeyCode>(i);
        for (int i = 0; i < 26; ++i)
            t[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
        for (int i = 0; i < 10; ++i) {
            // A bare digit means the top row and a bracketed one the keypad: "3" is Alpha3, "[3]"
            // is Keypad3.
            t[std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
            t["[" + std::to_string(i) + "]"] = static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i);
        }
        // Keys here must be lower-case, or a lowered query would never match them. "enter" is the
        // keypad key, while "return" comes from the enumerator name.
        const std::pair<const char*, KeyCode> aliases[] = {
            {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
            {"right", KeyCode::RightArrow}, {"enter", KeyCode::KeypadEnter}, {"esc", KeyCode::Escape},
            {"left shift", KeyCode::LeftShift}, {"right shift", KeyCode::RightShift},
            {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl},
            {"left alt", KeyCode::LeftAlt}, {"right alt", KeyCode::RightAlt}, {"insert", KeyCode::Insert},
            {"page up", KeyCode::PageUp}, {"page down", KeyCode::PageDown}, {"[+]", KeyCode::KeypadPlus},
            {"[-]", KeyCode::KeypadMinus}, {"[*]", KeyCode::KeypadMultiply}, {"[/]", KeyCode::KeypadDivide},
            {"[.]", KeyCode::KeypadPeriod}, {"+", KeyCode::Plus}, {"-", KeyCode::Minus}, {"=", KeyCode::Equals},
            {",", KeyCode::Comma}, {".", KeyCode::Period}, {"/", KeyCode::Slash}, {"\\", KeyCode::Backslash},
            {";", KeyCode::Semicolon}, {"'", KeyCode::Quote}, {"[", KeyCode::LeftBracket},
            {"]", KeyCode::RightBracket}, {"`", KeyCode::BackQuote}, {"caps lock", KeyCode::CapsLock},
        };
        for (auto& [name, code] : aliases) t[name] = code;
        return t;
    }();
    return table;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    const auto& t = NameTable();
    // Only case is normalised. Spaces count, so "left shift" and "leftshift" are found as two
    // separate keys, and " up" is not found.
    auto it = t.find(Lower(name));
    return it == t.end() ? KeyCode::None : it->second;
}

std::string KeyCodeName(KeyCode code) {
    int i = static_cast<int>(code);
    // The check must come before the indexing, since a code cast from an arbitrary integer may be
    // negative or past the end. Names returned for valid codes convert back to the same code
    // through KeyCodeFromName.
    if (i <= 0 || i >= kKeyCodeCount) return "None";
    return EnumNames()[i];
}

}  // namespace vk

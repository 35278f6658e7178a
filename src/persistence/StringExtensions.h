// Text checks used by the ship-name field.
#pragma once
#include <string_view>

struct StringExtensions {
    // True at the first character that is not an ASCII letter, a digit, a space, "." or "_"; every
    // byte of a multi-byte UTF-8 character counts as such a character.
    static bool ContainsSpecialCharacters(std::string_view text);
};

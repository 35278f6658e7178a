// The allowed characters of a ship name.
#include "src/persistence/StringExtensions.h"

// Stops at the first disallowed byte; "Star_1." passes, "Star-1" does not, and empty text counts
// as having none.
bool StringExtensions::ContainsSpecialCharacters(std::string_view text) {
    for (char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '.' || c == '_';
        if (!allowed) return true;
    }
    return false;
}

// Cycling through a body's facts.
#include "src/universe/BodyInfo.h"

// Hands out a body's facts in turn, pairing the name with an empty text when there are none.
std::array<std::string, 2> BodyInfo::GetInfo() {
    if (spanish.information.empty()) return {spanish.name, std::string()};
    // The cursor is public and the list can change, so a stale index restarts at 0.
    if (infoIndex < 0 || infoIndex >= static_cast<int32_t>(spanish.information.size())) infoIndex = 0;
    std::array<std::string, 2> out{spanish.name, spanish.information[static_cast<size_t>(infoIndex)]};
    ++infoIndex;
    if (infoIndex >= static_cast<int32_t>(spanish.information.size())) infoIndex = 0;
    return out;
}

// Failures the player has to hear about (a save that can't be read or written, a ship that can't be boarded).
#pragma once
#include <string>
#include <vector>

// Notices wait here until a screen takes them: the title screen shows them in its notice panel; during
// play, with no title screen, they go to the alert window at once. Each is also logged as a warning.
namespace PlayerNotices {

void Post(const std::string& text);
// The notices not yet shown, oldest first; taking them empties the list.
std::vector<std::string> Take();
bool AnyPending();

}  // namespace PlayerNotices

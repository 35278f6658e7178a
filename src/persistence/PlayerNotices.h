// Failures the player has to hear about (a save that can't be read or written, a ship that can't be boarded).
#pragma once
#include <string>
#include <vector>

// Notices wait here until a screen takes them: the title screen shows them in its notice panel once it is
// not boarding; with no title screen (in play) the save manager hands them to the alert window. Each is
// also logged as a warning.
namespace PlayerNotices {

void Post(const std::string& text);
// The notices not yet shown, oldest first; taking them empties the list.
std::vector<std::string> Take();
bool AnyPending();
// Shows the pending notices in the shared alert window, made for the purpose if the scene has none.
void ShowInAlertWindow();

}  // namespace PlayerNotices

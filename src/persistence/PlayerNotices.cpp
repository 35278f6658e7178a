// The queue of player notices and their delivery during play.
#include "src/persistence/PlayerNotices.h"
#include <algorithm>
#include <utility>
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "src/shared/AlertWindow.h"

namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}
}  // namespace

namespace PlayerNotices {

void ShowInAlertWindow() {
    if (Pending().empty()) return;
    AlertWindow* alert = AlertWindow::Instance();
    if (!alert && vk::Templates::Instantiate("AlertWindow")) alert = AlertWindow::Instance();
    std::string text;
    for (const std::string& n : PlayerNotices::Take()) text += (text.empty() ? "" : "\n\n") + n;
    // Without a window to show them in, they were said in the log, and are not tried every frame.
    if (alert) alert->Print(text);
}

void Post(const std::string& text) {
    vk::Log::Warning(text);
    auto& pending = Pending();
    // The same failure met again before anyone looked is one notice.
    if (std::find(pending.begin(), pending.end(), text) == pending.end()) pending.push_back(text);
}

std::vector<std::string> Take() { return std::exchange(Pending(), {}); }

bool AnyPending() { return !Pending().empty(); }

}  // namespace PlayerNotices

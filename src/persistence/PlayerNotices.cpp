// The queue of player notices and their delivery during play.
#include "src/persistence/PlayerNotices.h"
#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "src/core/VORNAK.h"
#include "src/persistence/Preloader.h"
#include "src/shared/AlertWindow.h"

namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

// In play the title screen is gone: the shared alert window says it, made for the purpose if the scene
// has none.
void ShowDuringPlay() {
    if (Preloader::Instance() || !VORNAK::Instance()) return;
    AlertWindow* alert = AlertWindow::Instance();
    if (!alert && vk::Templates::Instantiate("AlertWindow")) alert = AlertWindow::Instance();
    if (!alert) return;
    std::string text;
    for (const std::string& n : PlayerNotices::Take()) text += (text.empty() ? "" : "\n\n") + n;
    alert->Print(text);
}
}  // namespace

namespace PlayerNotices {

void Post(const std::string& text) {
    vk::Log::Warning(text);
    auto& pending = Pending();
    // The same failure met again before anyone looked is one notice.
    if (std::find(pending.begin(), pending.end(), text) == pending.end()) pending.push_back(text);
    ShowDuringPlay();
}

std::vector<std::string> Take() { return std::exchange(Pending(), {}); }

bool AnyPending() { return !Pending().empty(); }

}  // namespace PlayerNotices

// The console window's panel switching.
#include "src/interior/ConsoleMenu.h"

#include "engine/core/GameObject.h"
#include "src/shared/AlertWindow.h"

// Keeps one window of the console on screen by hiding the others before showing the chosen one.
// Panels go through ShowWindow, which records them in lastWindow; the advertisement screen goes
// straight to ShowAlone, so Back still finds the panel before it. A new window must join this
// list, and the array size must grow with it, or it will not be hidden.
std::array<WindowAnimations*, 10> ConsoleMenu::Windows() const {
    return {menu.get(),  seeAd.get(),    saves.get(),  history.get(),     desktop.get(),
            games.get(), timeZone.get(), pellux.get(), coordinates.get(), camouflage.get()};
}

void ConsoleMenu::ShowAlone(WindowAnimations* window) {
    for (WindowAnimations* other : Windows())
        if (other && other != window) other->Hide();
    // A null window hides everything and shows nothing, as Back does while lastWindow is empty.
    if (window) window->Show();
}

void ConsoleMenu::ShowWindow(const vk::Ref<WindowAnimations>& window) {
    lastWindow = window;
    ShowAlone(window.get());
}

void ConsoleMenu::ShowWatchAdPanel() {
    if (!seeAd) {
        // The panels stay as they are; the player learns why nothing opened.
        if (AlertWindow* alert = AlertWindow::Instance()) alert->Print("The advertisement screen is not available");
        return;
    }
    ShowAlone(seeAd.get());
}

void ConsoleMenu::BackButton() { ShowAlone(lastWindow.get()); }

WindowAnimations* ConsoleMenu::ShownWindow() const {
    for (WindowAnimations* window : Windows())
        if (window && window->IsVisible()) return window;
    return nullptr;
}

void ConsoleMenu::DescribeState(vk::JsonValue& out) const {
    // An unset window becomes a default JsonValue, so its name is never read.
    auto nameOf = [](const WindowAnimations* w) { return w ? vk::JsonValue(w->gameObject()->name()) : vk::JsonValue(); };
    out.Set("IsVisible", IsVisible());
    out.Set("shown", nameOf(ShownWindow()));
    out.Set("lastWindow", nameOf(lastWindow.get()));
}

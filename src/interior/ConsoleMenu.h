// The console window: a menu of panels, of which one is shown at a time, and the panel Back returns to.
#pragma once
#include <array>
#include "engine/core/Component.h"
#include "src/scripting/StateDump.h"
#include "src/shared/WindowAnimations.h"

class ConsoleMenu : public WindowAnimations, public IDescribeState {
public:
    // The main menu and the nine panels; every one is a pop-up window of its own.
    vk::Ref<WindowAnimations> menu, saves, history, desktop, seeAd, games, timeZone, pellux, coordinates, camouflage;
    // The panel that Back shows again (the watch-an-advertisement screen never becomes it).
    vk::Ref<WindowAnimations> lastWindow;

    void ShowMenu() { ShowWindow(menu); }
    void ShowSaves() { ShowWindow(saves); }
    void ShowHistory() { ShowWindow(history); }
    void ShowDesktop() { ShowWindow(desktop); }
    void ShowGames() { ShowWindow(games); }
    void ShowTimeZone() { ShowWindow(timeZone); }
    void ShowPellux() { ShowWindow(pellux); }
    void ShowCoordinates() { ShowWindow(coordinates); }
    void ShowCamouflage() { ShowWindow(camouflage); }
    // Opened from the energy, shell and interior panels; Back returns to whichever of them was shown.
    void ShowWatchAdPanel();
    void BackButton();

    // The window among the ten that is shown now, or none.
    WindowAnimations* ShownWindow() const;

    void Start() override { ShowMenu(); }
    bool wantsFrameCallbacks() const override { return false; }
    void DescribeState(vk::JsonValue& out) const override;

private:
    std::array<WindowAnimations*, 10> Windows() const;
    // Records `window` as the one Back returns to, then shows it alone.
    void ShowWindow(const vk::Ref<WindowAnimations>& window);
    void ShowAlone(WindowAnimations* window);
};

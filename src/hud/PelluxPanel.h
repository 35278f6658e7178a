// The console's energy panel: its two bars and the flight interface's two, kept in step with the vessel's stores.
#pragma once
#include "src/hud/ProgressBar.h"
#include "src/shared/WindowAnimations.h"

class PelluxPanel : public WindowAnimations {
public:
    vk::Ref<ProgressBar> mainPellux;
    vk::Ref<ProgressBar> emergencyPellux;
    vk::Ref<ProgressBar> mainPelluxFlightUI;
    vk::Ref<ProgressBar> emergencyPelluxFlightUI;

    // Takes the flight interface's bars and sizes every bar to its store's capacity.
    void Init();
    // Every bar shows its store's amount over its capacity.
    void UpdatePelluxBars();
    // The flight interface shows only the store that energy comes from.
    void SwitchPelluxBars(bool emergency);
    // Shows the panel with its bars filled.
    void Show() override;
};

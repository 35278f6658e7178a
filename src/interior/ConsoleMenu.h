// The console window: a menu of panels, of which one is shown at a time.
#pragma once
#include "engine/core/Component.h"
#include "src/hud/PelluxPanel.h"

class CoordinatesPanel;
class FavoritesPanel;
class HistoryPanel;
class SetTimePanel;

class ConsoleMenu : public vk::Component {
public:
    // Saved places and history: the arrival adds the place left to the history panel.
    vk::Ref<FavoritesPanel> saves;
    vk::Ref<HistoryPanel> history;
    // The date and time panel.
    vk::Ref<SetTimePanel> timeZone;
    // The energy panel.
    vk::Ref<PelluxPanel> pellux;
    vk::Ref<CoordinatesPanel> coordinates;

    bool wantsFrameCallbacks() const override { return false; }
};

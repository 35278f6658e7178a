// The console window: a menu of panels, of which one is shown at a time.
#pragma once
#include "engine/core/Component.h"
#include "src/hud/PelluxPanel.h"

class ConsoleMenu : public vk::Component {
public:
    // The energy panel.
    vk::Ref<PelluxPanel> pellux;

    bool wantsFrameCallbacks() const override { return false; }
};

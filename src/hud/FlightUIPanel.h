// Collapsible flight-interface panels: the base that takes no room when hidden, the handbrake lever, the
// space throttle and its flight-mode switches.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class VORNAK;
class VORNAKMonitor;
class SpaceThrottleModePanel;

class FlightUIPanel : public vk::Component {
public:
    bool Visible() const { return _visible; }
    // Hidden: width, height and scale 0, so a layout group closes the gap; shown: the measured size comes back.
    void SetVisible(bool value);
    bool wantsFrameCallbacks() const override { return false; }

protected:
    bool _visible = true;
    float originalWidth = 0;
    float originalHeight = 0;
};

// The lever at positions 0 (engaged), 1 (flight) and 2 (vortex).
class HandbrakePanel : public FlightUIPanel {
public:
    vk::Ref<vk::Text> powerText;
    vk::Ref<vk::Slider> slider;

    void SliderValueChanged();
    void Display();
    // A key moves the lever as a player's hand would, then the move handler runs once more.
    void KeyboardShortcut(int position);

    void Start() override;
    void OnDestroy() override;

private:
    int subscription_ = -1;
};

class ThrottleSlider : public FlightUIPanel {
public:
    vk::Ref<vk::Text> powerText;
    vk::Ref<vk::Slider> slider;
    vk::Ref<SpaceThrottleModePanel> subpanel;

    void SliderValueChanged();
    void Display();

    void Start() override;
    void OnDestroy() override;

private:
    int subscription_ = -1;
};

class SpaceThrottleModePanel : public FlightUIPanel {
public:
    // Through the monitor the panel reaches the vessel; without one it falls back on the vessel's instance.
    vk::Ref<VORNAKMonitor> parentMonitor;
    vk::Ref<vk::Toggle> standard, warp, emergency;

    void ShowFlightMode(int mode);
    void StandardModeButton();
    void FastModeButton();
    void EmergencyModeButton(bool on);

    void Start() override;
    void OnDestroy() override;

private:
    VORNAK* Vessel() const;
    int subscription_ = -1;
};

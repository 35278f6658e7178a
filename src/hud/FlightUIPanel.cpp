// The collapsing panels and the vessel's levers on the flight interface: each mirrors its vessel property and
// writes it back through the vessel's setter when the player moves it.
#include "src/hud/FlightUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/RectTransform.h"
#include "src/core/VORNAK.h"
#include "src/hud/FlightUI.h"
#include "src/hud/HudFormat.h"
#include "src/interior/VORNAKMonitor.h"

namespace {
// Length in milliseconds of the vibration pulse that both levers give after a move has been
// handled.
constexpr int kLeverPulseMs = 10;

// Subscribes a panel to the vessel's notifications; the token is kept to leave again when the panel goes.
template <class F>
int Watch(VORNAK* vessel, F handler) {
    // With no vessel the token is -1, which Unwatch takes as nothing to undo. Handlers receive
    // every property name the vessel announces, so each one must filter for its own.
    if (!vessel) return -1;
    return vessel->PropertyChanged.Subscribe([handler](vk::Object*, const std::string& name) { handler(name); });
}
void Unwatch(int token) {
    // The vessel is looked up again here, not kept from Start, so a panel that goes after the
    // vessel skips the call.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && token >= 0) vessel->PropertyChanged.Unsubscribe(token);
}
}  // namespace

// ---- FlightUIPanel ----

void FlightUIPanel::SetVisible(bool value) {
    vk::RectTransform* rect = GetComponent<vk::RectTransform>();
    // Without a rectangle nothing changes, not even the flag, so Visible() keeps its previous
    // answer.
    if (!rect) return;
    // The size must be measured before the first collapse, since a hidden panel would read 0 by 0.
    // Later calls keep the stored size: a 200 by 60 panel goes to 0 by 0 when hidden and gets 200
    // by 60 back when shown.
    if (originalWidth == 0 || originalHeight == 0) {
        const vk::Vector2 size = rect->size();
        originalWidth = size.x;
        originalHeight = size.y;
    }
    _visible = value;
    using Axis = vk::RectTransform::Axis;
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, value ? originalWidth : 0);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, value ? originalHeight : 0);
    // Children with a fixed size need not shrink with the rectangle, so the zero scale collapses
    // them too.
    transform()->SetLocalScale(value ? vk::Vector3::one() : vk::Vector3::zero());
}

// ---- HandbrakePanel ----

void HandbrakePanel::Start() {
    if (slider) slider->onValueChanged.Subscribe([this](float) { SliderValueChanged(); });
    VORNAK* vessel = VORNAK::Instance();
    // Vessel changes reach the slider without notifying, so they do not run SliderValueChanged,
    // which would write the value back and vibrate.
    subscription_ = Watch(vessel, [this](const std::string& name) {
        VORNAK* v = VORNAK::Instance();
        if (name != "Handbrake" || !v || !slider) return;
        slider->SetValueWithoutNotify(static_cast<float>(v->Handbrake()));
        Display();
    });
    // The starting position is also set silently: opening the interface must not count as a
    // player's move.
    if (vessel && slider) slider->SetValueWithoutNotify(static_cast<float>(vessel->Handbrake()));
    Display();
}

void HandbrakePanel::OnDestroy() { Unwatch(subscription_); }

void HandbrakePanel::SliderValueChanged() {
    if (!slider) return;
    // The cast cuts off fractions, so 1.9 counts as position 1. A position outside 0 to 2 is not
    // written to the vessel, as it has no matching text or lever step, but the steps below still
    // run.
    const int position = static_cast<int>(slider->value());
    if (VORNAK* vessel = VORNAK::Instance(); vessel && position >= 0 && position <= 2)
        vessel->SetHandbrake(static_cast<BrakeLevel>(position));
    Display();
    // The throttle update comes after the brake has been written, so it runs with the new lever
    // position already handed to the vessel.
    if (FlightUI* ui = FlightUI::Instance()) ui->UpdateThrottle();
    vk::Vibration::Vibrate(kLeverPulseMs);
}

void HandbrakePanel::Display() {
    if (!slider || !powerText) return;
    switch (static_cast<int>(slider->value())) {
        case 0: powerText->text = "Engaged"; break;
        case 1: powerText->text = "Flight"; break;
        case 2: powerText->text = "Vortex"; break;
        // Any other position leaves the previous text standing.
        default: break;
    }
}

void HandbrakePanel::KeyboardShortcut(int position) {
    if (!slider) return;
    slider->SetValue(static_cast<float>(position));
    // The direct call makes the key take effect even if the slider already stood at this position
    // and reports no change. When it does report one, the handler runs twice for one key, so it
    // must stay harmless to repeat.
    SliderValueChanged();
}

// ---- ThrottleSlider ----

void ThrottleSlider::Start() {
    if (slider) slider->onValueChanged.Subscribe([this](float) { SliderValueChanged(); });
    VORNAK* vessel = VORNAK::Instance();
    subscription_ = Watch(vessel, [this](const std::string& name) {
        VORNAK* v = VORNAK::Instance();
        // Only the throttle's own notification moves this slider, again silently to avoid an echo
        // to the vessel.
        if (name != "SpaceThrottle" || !v || !slider) return;
        slider->SetValueWithoutNotify(v->SpaceThrottle());
        Display();
    });
    if (vessel && slider) slider->SetValueWithoutNotify(vessel->SpaceThrottle());
    Display();
}

void ThrottleSlider::OnDestroy() { Unwatch(subscription_); }

void ThrottleSlider::SliderValueChanged() {
    if (!slider) return;
    if (VORNAK* vessel = VORNAK::Instance()) vessel->SetSpaceThrottle(slider->value());
    Display();
    vk::Vibration::Vibrate(kLeverPulseMs);
}

void ThrottleSlider::Display() {
    // The slider's fraction is shown as a whole number without a percent sign, halves rounding
    // away from zero: 0.125 gives 12.5 and reads "13". The text is written straight into the
    // label's own string.
    if (slider && powerText) hud_format::WholeNumber(slider->value() * 100, powerText->text);
}

// ---- SpaceThrottleModePanel ----

VORNAK* SpaceThrottleModePanel::Vessel() const {
    // A monitor decides alone: if it has no vessel the result is null, with no fallback to the
    // instance.
    if (parentMonitor) return parentMonitor->vornak.get();
    return VORNAK::Instance();
}

void SpaceThrottleModePanel::Start() {
    // Standard and warp act only when switched on. Going from one to the other also switches one
    // off, and that event must not write a mode. Emergency stands alone, so it passes on both
    // states.
    if (standard) standard->onValueChanged.Subscribe([this](bool on) { if (on) StandardModeButton(); });
    if (warp) warp->onValueChanged.Subscribe([this](bool on) { if (on) FastModeButton(); });
    if (emergency) emergency->onValueChanged.Subscribe([this](bool on) { EmergencyModeButton(on); });
    VORNAK* vessel = Vessel();
    subscription_ = Watch(vessel, [this](const std::string& name) {
        VORNAK* v = Vessel();
        if (!v) return;
        if (name == "FlightMode") ShowFlightMode(static_cast<int>(v->FlightMode()));
        else if (name == "EmergencyMode" && emergency) emergency->SetIsOnWithoutNotify(v->EmergencyMode());
    });
    // Without a vessel the toggles stay as they were set up. With one they are filled silently, so
    // showing the current state neither sets a mode nor saves.
    if (!vessel) return;
    ShowFlightMode(static_cast<int>(vessel->FlightMode()));
    if (emergency) emergency->SetIsOnWithoutNotify(vessel->EmergencyMode());
}

void SpaceThrottleModePanel::OnDestroy() { Unwatch(subscription_); }

void SpaceThrottleModePanel::ShowFlightMode(int mode) {
    // Both toggles are redrawn from the one mode, so they cannot both be on afterwards; a mode
    // that is neither turns both off.
    if (standard) standard->SetIsOnWithoutNotify(mode == static_cast<int>(VORNAK_FlightMode::Standard));
    if (warp) warp->SetIsOnWithoutNotify(mode == static_cast<int>(VORNAK_FlightMode::Fast));
}

void SpaceThrottleModePanel::StandardModeButton() {
    VORNAK* vessel = Vessel();
    if (!vessel) return;
    vessel->SetFlightMode(VORNAK_FlightMode::Standard);
    // Saving follows the setter, so the new mode is already in place when the vessel's info is
    // stored.
    vessel->SaveInfo();
}

void SpaceThrottleModePanel::FastModeButton() {
    VORNAK* vessel = Vessel();
    if (!vessel) return;
    vessel->SetFlightMode(VORNAK_FlightMode::Fast);
    vessel->SaveInfo();
}

void SpaceThrottleModePanel::EmergencyModeButton(bool on) {
    VORNAK* vessel = Vessel();
    if (!vessel) return;
    vessel->SetEmergencyMode(on);
    vessel->SaveInfo();
}

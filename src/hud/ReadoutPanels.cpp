// The target and environment panels: each print writes one read-out text (or the bar) from the vessel's values.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/core/VORNAK.h"
#include "src/hud/EnvironmentInfoPanel.h"
#include "src/hud/HudFormat.h"
#include "src/hud/TargetInfoPanel.h"

// ---- TargetInfoPanel ----

void TargetInfoPanel::Show() {
    VORNAK* vessel = VORNAK::Instance();
    // Without a target the call leaves the panel as it was; it neither shows nor hides it.
    if (!vessel || !vessel->GetTarget()) return;
    SetVisible(true);
    if (auto* rect = GetComponent<vk::RectTransform>())
        rect->SetSizeWithCurrentAnchors(vk::RectTransform::Axis::Horizontal, kWidth);
}

void TargetInfoPanel::Hide() {
    // Hiding twice does nothing the second time, so SetVisible runs only on a real change.
    if (!_visible) return;
    SetVisible(false);
}

void TargetInfoPanel::SetIcon(const vk::SpritePtr& picture) {
    if (targetIcon) targetIcon->sprite = picture;
}

void TargetInfoPanel::PrintAstroName(const std::string& name) {
    if (locationName) locationName->text = name;
}

void TargetInfoPanel::PrintNoData() {
    // Only the three values that depend on a target are dashed out; altitude, thrust, acceleration
    // and the name keep their last text.
    for (vk::Text* t : {relativeVelocity.get(), arrivalTime.get(), targetDistance.get()})
        if (t) t->text = "-";
    SetProgressBarValue(1);
    SetIcon(blankIcon);
}

void TargetInfoPanel::PrintDistance(double meters) {
    // The narrowing to float keeps about seven significant digits: 123456789 m is passed on as
    // 123456792. FormatMeters hands its double on unchanged.
    if (targetDistance) hud_format::Meters(static_cast<float>(meters), targetDistance->text);
}

void TargetInfoPanel::PrintRelativeVelocity(double metersPerSecond) {
    if (relativeVelocity) hud_format::Velocity(metersPerSecond, relativeVelocity->text);
}

void TargetInfoPanel::PrintArrivalTime(double distance, double closingSpeed) {
    if (arrivalTime) hud_format::ArrivalTime(distance, closingSpeed, arrivalTime->text);
}

void TargetInfoPanel::PrintAltitude(float meters) {
    if (altitude) hud_format::Meters(meters, altitude->text);
}

void TargetInfoPanel::PrintThrust(double newtons) {
    if (thrust) hud_format::Thrust(newtons, thrust->text);
}

void TargetInfoPanel::PrintAcceleration(double metersPerSecondSquared) {
    if (!acceleration) return;
    // The length is written first and the suffix is then added behind its unit, so swapping the
    // two lines would break the reading.
    hud_format::Meters(metersPerSecondSquared, acceleration->text);
    acceleration->text += "/s^2";
}

// A missing bar reads as 0, the same as an empty one, so callers can't tell the two apart.
float TargetInfoPanel::GetProgressBarValue() const { return distanceBar ? distanceBar->value() : 0; }

void TargetInfoPanel::SetProgressBarValue(float value) {
    if (distanceBar) distanceBar->SetValue(value);
}

std::string TargetInfoPanel::FormatMeters(double meters) {
    // Gives callers the same wording as the panel's distance without needing a text element or a
    // panel instance.
    std::string text;
    hud_format::Meters(meters, text);
    return text;
}

// ---- EnvironmentInfoPanel ----

void EnvironmentInfoPanel::PrintPressure(float pascals, float seaLevelPascals) {
    if (pressure) hud_format::Pressure(pascals, pressure->text);
    // The text takes the absolute pressure alone, while the slider's position also depends on the
    // sea-level pressure passed in. Either element may be missing without affecting the other.
    if (slider) slider->SetValue(hud_format::PressureGauge(pascals, seaLevelPascals));
}

void EnvironmentInfoPanel::PrintGravity(float metersPerSecondSquared) {
    if (!gravity) return;
    // Same two steps as the target panel's acceleration: length first, then the suffix.
    hud_format::Meters(metersPerSecondSquared, gravity->text);
    gravity->text += "/s^2";
}

void EnvironmentInfoPanel::PrintTemperature(double kelvin) {
    if (temperature) hud_format::Temperature(kelvin, temperature->text);
}

void EnvironmentInfoPanel::PrintAstroName(const std::string& name) {
    if (location) location->text = name;
}

void EnvironmentInfoPanel::PrintSpeed(double metersPerSecond) {
    if (speed) hud_format::Velocity(metersPerSecond, speed->text);
}

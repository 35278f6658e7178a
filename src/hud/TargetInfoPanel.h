// The target read-out at the top of the flight interface: the chosen target's name, distance and arrival.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/hud/FlightUIPanel.h"

class TargetInfoPanel : public FlightUIPanel, public vk::Singleton<TargetInfoPanel> {
public:
    // The panel's width when shown, in the units of the interface's 1920×1080 reference layout.
    static constexpr float kWidth = 450;

    vk::Ref<vk::Text> targetDistance, relativeVelocity, arrivalTime, altitude, locationName, thrust, acceleration;
    vk::Ref<vk::Image> targetIcon;
    vk::SpritePtr blankIcon;
    vk::Ref<vk::Slider> distanceBar;

    static TargetInfoPanel* Instance() { return vk::Singleton<TargetInfoPanel>::Instance(); }

    // Shown only while the vessel has a target.
    void Show();
    void Hide();
    void SetIcon(const vk::SpritePtr& picture);
    void PrintAstroName(const std::string& name);
    void PrintNoData();
    void PrintDistance(double meters);
    void PrintRelativeVelocity(double metersPerSecond);
    void PrintArrivalTime(double distance, double closingSpeed);
    void PrintAltitude(float meters);
    void PrintThrust(double newtons);
    void PrintAcceleration(double metersPerSecondSquared);
    float GetProgressBarValue() const;
    void SetProgressBarValue(float value);
    static std::string FormatMeters(double meters);

    void Awake() override { ClaimInstance(); }
};

// The environment read-out: the body the vessel is in, pressure with its gauge, gravity, temperature and speed.
#pragma once
#include <string>

#include "engine/core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/hud/FlightUIPanel.h"

class EnvironmentInfoPanel : public FlightUIPanel, public vk::Singleton<EnvironmentInfoPanel> {
public:
    vk::Ref<vk::Slider> slider;
    vk::Ref<vk::Text> pressure, gravity, temperature, location, speed;

    static EnvironmentInfoPanel* Instance() { return vk::Singleton<EnvironmentInfoPanel>::Instance(); }

    void PrintPressure(float pascals, float seaLevelPascals);
    void PrintGravity(float metersPerSecondSquared);
    void PrintTemperature(double kelvin);
    void PrintAstroName(const std::string& name);
    void PrintSpeed(double metersPerSecond);

    void Awake() override { ClaimInstance(); }
};

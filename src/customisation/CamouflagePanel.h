// The console's camouflage panel: the circuit's health, its repair for energy, the mode switches and the
// choice of exterior.
#pragma once
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "src/hud/ProgressBar.h"
#include "src/scripting/StateDump.h"
#include "src/shared/WindowAnimations.h"

class CamouflagePanel : public WindowAnimations, public IDescribeState {
public:
    // Authored: the three health groups (exactly one shown), the exterior list (shown in Shorted mode only),
    // the repair bar and the mode toggles.
    vk::Ref<vk::GameObject> notOperational, fixing, operational, exteriors;
    vk::Ref<ProgressBar> fixProgress;
    // Health gained per second of repair.
    float fixSpeed = 0.1f;
    vk::Ref<vk::Toggle> factoryToggle, shortedToggle, adaptiveToggle;
    // One button per catalogue exterior, named after it; a locked one cannot be pressed.
    std::vector<vk::Ref<vk::Button>> exteriorButtons;

    static constexpr double kRepairCost = 1000;

    // Takes the repair's energy; only if it was there does the repair start.
    void FixCircuit();
    void SetFactory();
    void SetShorted();
    void SetAdaptive();
    // Remembers the exterior and wears it if the mode is Shorted.
    void SetExterior(const std::string& name);
    void Apply();

    // Shows the group of the saved health, switches on the current mode's toggle and marks the locked exteriors.
    void Refresh();
    void OnEnable() override;
    void Show() override;
    // Advances the repair while it runs.
    void Update() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    void SetMode(int mode);
    void ShowProgress(float value);
};

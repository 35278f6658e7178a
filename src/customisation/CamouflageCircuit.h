// The camouflage circuit: which exterior shell the vessel wears, and the change from one shell to the next.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "src/customisation/ExteriorShell.h"
#include "src/persistence/VORNAKConfig.h"
#include "src/scripting/StateDump.h"

class VORNAK;

// An area camouflage: the shell worn in adaptive mode where `area` is the current area.
struct CamouflageSkin {
    std::string name;
    std::string area;
    bool unlocked = true;
    vk::AssetReference shell;
};

class CamouflageCircuit : public vk::Component, public IDescribeState {
public:
    // Authored shells.
    vk::AssetReference factoryShell;
    vk::AssetReference siegeCube;
    std::vector<CamouflageSkin> camouflages;
    // The exterior chosen last (SetExteriorSkin).
    vk::AssetReference chosenExterior;
    // Mirrors the save record.
    VORNAKConfig::CamouflageCircuitMode camouflageMode = VORNAKConfig::CamouflageCircuitMode::Factory;
    // The area whose camouflage the adaptive mode picks.
    std::string currentArea = "space";
    // The shell being worn; the vessel's activeShell is the same one.
    vk::Ref<ExteriorShell> shell;
    // A shell is being loaded; further requests are dropped meanwhile.
    bool spawningShell = false;

    // Puts on the shell of the current mode.
    void Rebuild();
    // Starts the change to that shell; refused in siege mode for anything but the siege cube.
    void ApplyDisguise(const vk::AssetReference& asset);
    void SetExterior() { ApplyDisguise(chosenExterior); }
    void ApplyFactoryShell() { ApplyDisguise(factoryShell); }
    // Remembers the catalogue's exterior of that name as the chosen one and saves; the worn shell stays.
    void SetExteriorSkin(const std::string& name);
    // The shell of the first camouflage for that area, else the factory shell.
    vk::AssetReference GetCamouflage(const std::string& area) const;

    // The shell is drawn only while visible (not in the interior view), and lit as the vessel's lights say.
    bool Visible() const { return _visible; }
    void SetVisible(bool value);

    // The siege routines: the cube goes on, and comes off with a flicker that quickens.
    vk::Routine ISiege();
    vk::Routine IDesiege();

    void DescribeState(vk::JsonValue& out) const override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    vk::Routine IEApplyDisguise(vk::AssetReference asset);
    VORNAK* Vessel() const;
    void LampToOne();

    bool _visible = true;
    // The load that produced the worn shell; releasing it destroys that shell.
    vk::AsyncInstancePtr shellHandle;
};

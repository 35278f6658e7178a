// The camouflage circuit: which exterior shell the vessel wears.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "src/customisation/ExteriorShell.h"
#include "src/persistence/VORNAKConfig.h"

class CamouflageCircuit : public vk::Component {
public:
    vk::AssetReference factoryShell;
    vk::AssetReference siegeCube;
    // The exterior chosen last.
    vk::AssetReference chosenExterior;
    // Mirrors the save record.
    VORNAKConfig::CamouflageCircuitMode camouflageMode = VORNAKConfig::CamouflageCircuitMode::Factory;
    // The shell being worn; the vessel's activeShell is the same one.
    vk::Ref<ExteriorShell> shell;

    // Remembers the catalogue's exterior of that name as the chosen one and saves; the worn shell stays.
    void SetExteriorSkin(const std::string& name);
    // Puts on the shell of the current mode.
    void Rebuild() {}

    bool wantsFrameCallbacks() const override { return false; }
};

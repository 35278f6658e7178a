// Entering and leaving an authored camouflage area.
#include "src/customisation/CamouflageArea.h"

#include "src/core/VORNAK.h"
#include "src/customisation/CamouflageCircuit.h"

namespace {
void SetArea(const std::string& area) {
    VORNAK* vessel = VORNAK::Instance();
    CamouflageCircuit* circuit = vessel ? vessel->camouflageCircuit.get() : nullptr;
    if (!circuit || circuit->currentArea == area) return;
    // Stored before Rebuild, which picks the adaptive shell from currentArea; in the other modes
    // it is only remembered.
    circuit->currentArea = area;
    if (circuit->camouflageMode == VORNAKConfig::CamouflageCircuitMode::Adaptive) circuit->Rebuild();
}
}  // namespace

void CamouflageArea::Start() { SetArea(area); }

void CamouflageArea::OnDestroy() {
    VORNAK* vessel = VORNAK::Instance();
    CamouflageCircuit* circuit = vessel ? vessel->camouflageCircuit.get() : nullptr;
    // If another marker has already set, say, "forest" over this one's "desert", the newer area
    // stays.
    if (circuit && circuit->currentArea == area) SetArea("space");
}

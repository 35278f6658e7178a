// The energy store's arithmetic and its energy-panel redraws.
#include "src/core/PelluxDeposit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/core/VORNAK.h"
#include "src/hud/PelluxPanel.h"

void PelluxDeposit::RedrawPanel() {
    if (VORNAK* vessel = VORNAK::Instance())
        if (PelluxPanel* panel = vessel->EnergyPanel()) panel->UpdatePelluxBars();
}

void PelluxDeposit::Start() { RedrawPanel(); }

// The inner max keeps the upper bound at 0 or more, as std::clamp requires bounds in order even if
// the capacity is negative.
void PelluxDeposit::SetEnergy(double a) { amount = std::clamp(a, 0.0, std::max(capacity, 0.0)); }

double PelluxDeposit::AddEnergy(double a) {
    if (a < 0) {
        vk::Log::Error("Can't add negative energy");
        return 0;
    }
    // Worked out before the amount changes: 4900 plus 300 in a store of 5000 leaves 200 over.
    const double surplus = std::max(amount + a - capacity, 0.0);
    SetEnergy(amount + a);
    RedrawPanel();
    return surplus;
}

bool PelluxDeposit::TakeEnergy(double a) {
    // Written as a negated comparison so that a NaN request is refused as well.
    if (!(a <= amount)) return false;
    amount -= a;
    RedrawPanel();
    return true;
}

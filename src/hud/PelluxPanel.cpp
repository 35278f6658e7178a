// The energy panel's bars: sizes from the stores' capacities, values from their amounts.
#include "src/hud/PelluxPanel.h"

#include "engine/core/GameObject.h"
#include "src/core/PelluxDeposit.h"
#include "src/core/VORNAK.h"
#include "src/hud/HealthBars.h"

namespace {
// The quotient is narrowed to float only after the division. A store holding 30 of 120 gives 0.25,
// which SetValue turns into bar length, text and colour.
void Fill(ProgressBar* bar, const PelluxDeposit* store) {
    if (bar && store) bar->SetValue(static_cast<float>(store->GetAmount() / store->GetCapacity()));
}
void ShowBar(ProgressBar* bar, bool visible) {
    if (bar) bar->gameObject()->SetActive(visible);
}
}  // namespace

void PelluxPanel::Init() {
    // Runs before the vessel check, so SwitchPelluxBars has the flight interface's bars to work on
    // even when there is no vessel yet.
    if (HealthBars* bars = HealthBars::Instance()) {
        mainPelluxFlightUI = bars->GetMainPelluxBar();
        emergencyPelluxFlightUI = bars->GetEmergencyPelluxBar();
    }
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    if (mainPellux && vessel->mainPellux) {
        mainPellux->maxValue = static_cast<float>(vessel->mainPellux->GetCapacity());
        mainPellux->progressBarType = ProgressBar::ProgressBarType::DisplayAmount;
        // Both bars of a store share one maximum, so an equal fraction reads as the same amount on
        // either of them.
        if (mainPelluxFlightUI) mainPelluxFlightUI->maxValue = mainPellux->maxValue;
    }
    if (emergencyPellux && vessel->emergencyPellux) {
        emergencyPellux->maxValue = static_cast<float>(vessel->emergencyPellux->GetCapacity());
        emergencyPellux->progressBarType = ProgressBar::ProgressBarType::DisplayAmount;
        if (emergencyPelluxFlightUI) emergencyPelluxFlightUI->maxValue = emergencyPellux->maxValue;
    }
}

void PelluxPanel::UpdatePelluxBars() {
    // Init has to come first because SetValue multiplies the fraction by maxValue for its text.
    // Repeating it on each update also picks up a changed capacity.
    Init();
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    Fill(mainPellux.get(), vessel->mainPellux.get());
    Fill(mainPelluxFlightUI.get(), vessel->mainPellux.get());
    Fill(emergencyPellux.get(), vessel->emergencyPellux.get());
    Fill(emergencyPelluxFlightUI.get(), vessel->emergencyPellux.get());
}

void PelluxPanel::SwitchPelluxBars(bool emergency) {
    Init();
    // The two calls take opposite flags, so exactly one of the pair is switched on.
    ShowBar(emergencyPelluxFlightUI.get(), emergency);
    ShowBar(mainPelluxFlightUI.get(), !emergency);
}

void PelluxPanel::Show() {
    WindowAnimations::Show();
    UpdatePelluxBars();
}

// The camouflage panel: health groups, the repair paid in energy, the mode buttons and the exterior choice.
#include "src/customisation/CamouflagePanel.h"

#include <algorithm>
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "src/core/VORNAK.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/persistence/ExtraContent.h"

namespace {
using Mode = VORNAKConfig::CamouflageCircuitMode;

// Shows the state of the camouflage circuit and turns presses into changes of it, with the
// vessel's config as the source of both health and mode. Refresh copies the config into the
// widgets whenever the panel appears. A paid repair switches the fixing group on, and Update then
// raises the health frame by frame while that group is active. Mode and exterior choices are
// stored first and end in the circuit's Rebuild, which puts the shell on.
CamouflageCircuit* Circuit(VORNAK* vessel) { return vessel ? vessel->camouflageCircuit.get() : nullptr; }

void ShowGroup(vk::GameObject* group, bool shown) {
    if (group) group->SetActive(shown);
}
}  // namespace

void CamouflagePanel::OnEnable() { Refresh(); }

// A host may keep the panel active and only scale it away, so showing it refreshes it too.
void CamouflagePanel::Show() {
    WindowAnimations::Show();
    Refresh();
}

void CamouflagePanel::Refresh() {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel || !vessel->config) return;
    const float h = vessel->config->camouflageCircuitHealth;
    // Exact comparison keeps the groups exclusive: 0 is broken, 0.4 is under repair, 1 is working.
    // Showing the fixing group for a partial health also sets Update going, so a half-done repair
    // continues without a second payment.
    ShowGroup(notOperational.get(), h == 0);
    ShowGroup(fixing.get(), h > 0 && h < 1);
    ShowGroup(operational.get(), h == 1);
    ShowProgress(h);
    const Mode mode = vessel->config->camouflageCircuitMode;
    vk::Toggle* current = mode == Mode::Factory ? factoryToggle.get() : mode == Mode::Shorted ? shortedToggle.get()
                                                                                             : adaptiveToggle.get();
    if (current) current->SetIsOn(true);
    ShowGroup(exteriors.get(), mode == Mode::Shorted);
    if (ExtraContentManager* content = ExtraContentManager::Instance()) {
        const ExtraContent& catalogue = content->GetConfig();
        for (const vk::Ref<vk::Button>& button : exteriorButtons) {
            if (!button) continue;
            const ExtraContentItem* item = catalogue.GetExterior(button->gameObject()->name());
            // A button whose name has no catalogue entry is disabled just like a locked one.
            button->SetInteractable(item && item->unlocked);
        }
    }
}

void CamouflagePanel::ShowProgress(float value) {
    if (!fixProgress) return;
    fixProgress->SetValue(value);
    // The slider takes the value read back from the bar, silently, so its listeners don't run on
    // every repair frame.
    if (auto* bar = fixProgress->GetComponent<vk::Slider>()) bar->SetValueWithoutNotify(fixProgress->Value());
}

void CamouflagePanel::FixCircuit() {
    VORNAK* vessel = VORNAK::Instance();
    // Payment comes first: if it fails, no group changes and Update has nothing to advance.
    if (!vessel || !vessel->TakePelluxEnergy(kRepairCost)) return;
    ShowGroup(notOperational.get(), false);
    ShowGroup(fixing.get(), true);
}

void CamouflagePanel::Update() {
    if (!fixing || !fixing->activeSelf() || !fixProgress) return;
    VORNAK* vessel = VORNAK::Instance();
    // At the default fixSpeed a frame of 0.02 s adds 0.002, so a bar at 0 fills in about ten
    // seconds.
    ShowProgress(fixProgress->Value() + fixSpeed * vk::Time::deltaTime());
    // The config follows on each frame, but SaveInfo is called only once the bar is full.
    if (vessel && vessel->config) vessel->config->camouflageCircuitHealth = fixProgress->Value();
    if (fixProgress->Value() >= 1) {
        ShowGroup(operational.get(), true);
        ShowGroup(fixing.get(), false);
        ShowGroup(notOperational.get(), false);
        if (vessel) vessel->SaveInfo();
    }
}

void CamouflagePanel::SetMode(int mode) {
    VORNAK* vessel = VORNAK::Instance();
    const Mode value = static_cast<Mode>(mode);
    if (vessel && vessel->config) vessel->config->camouflageCircuitMode = value;
    CamouflageCircuit* circuit = Circuit(vessel);
    // Config and circuit both need the new mode before Rebuild, which picks the shell from it.
    if (circuit) circuit->camouflageMode = value;
    if (vessel) vessel->SaveInfo();
    ShowGroup(exteriors.get(), value == Mode::Shorted);
    if (circuit) circuit->Rebuild();
}

void CamouflagePanel::SetFactory() { SetMode(static_cast<int>(Mode::Factory)); }
void CamouflagePanel::SetShorted() { SetMode(static_cast<int>(Mode::Shorted)); }
void CamouflagePanel::SetAdaptive() { SetMode(static_cast<int>(Mode::Adaptive)); }

void CamouflagePanel::SetExterior(const std::string& name) {
    if (CamouflageCircuit* circuit = Circuit(VORNAK::Instance())) circuit->SetExteriorSkin(name);
    Apply();
}

void CamouflagePanel::Apply() {
    if (CamouflageCircuit* circuit = Circuit(VORNAK::Instance())) circuit->Rebuild();
}

void CamouflagePanel::DescribeState(vk::JsonValue& out) const {
    out.Set("IsVisible", IsVisible());
    out.Set("fixProgress", fixProgress ? vk::Json::ToJson(fixProgress->Value()) : vk::JsonValue());
    out.Set("fixSpeed", vk::Json::ToJson(fixSpeed));
    out.Set("fixing", fixing && fixing->activeSelf());
}

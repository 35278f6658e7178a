// The console trigger: the flight panel's sliders, bottom buttons and top read-out while the player is at the console.
#include "src/interior/ConsoleHUDTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/core/VORNAK.h"
#include "src/hud/FlightUI.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/VORNAKInterior.h"

// Switches three parts of the flight panel together as a collider enters or leaves the trigger.
// Both events pass the same test: the collider must be on one of the two interior layers and the
// room must be visible. A missing vessel or interior fails it, and the panel then stays as it is.
bool ConsoleHUDTrigger::Counts(vk::Collider* other) {
    if (!other) return false;
    const int layer = other->gameObject()->layer();
    if (layer != interior_layers::kInside && layer != interior_layers::kOutside) return false;
    VORNAK* vessel = VORNAK::Instance();
    VORNAKInterior* interior = vessel ? vessel->interior.get() : nullptr;
    return interior && interior->Visible();
}

void ConsoleHUDTrigger::OnTriggerEnter(vk::Collider* other) {
    FlightUI* panel = FlightUI::Instance();
    if (!panel || !Counts(other)) return;
    panel->SetSliders(true);
    panel->SetBottomButtons(true);
    panel->SetTopHUD(true);
}

void ConsoleHUDTrigger::OnTriggerExit(vk::Collider* other) {
    FlightUI* panel = FlightUI::Instance();
    if (!panel || !Counts(other)) return;
    panel->SetSliders(false);
    panel->SetBottomButtons(false);
    panel->SetTopHUD(false);
    // Comes last, so the joysticks are judged after the other three parts are switched off.
    panel->CheckJoysticksVisibility();
}

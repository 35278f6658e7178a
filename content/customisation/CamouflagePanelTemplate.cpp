// The camouflage panel's widgets: heading, the not-operational face with the repair button, the repair bar,
// and the operational face with the three mode toggles and the list of catalogue exteriors.
#include "content/customisation/CamouflagePanelTemplate.h"

#include <string>
#include "content/persistence/ExtraContentCatalogue.h"
#include "engine/core/World.h"
#include "engine/ui/DefaultControls.h"
#include "src/customisation/CamouflagePanel.h"

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Vector2;

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// Hidden until the panel's refresh picks the one for the circuit's health.
GameObject* Group(vk::Transform* parent, const char* name) {
    // The three faces are built through here as siblings that fill the same area of the panel, so
    // no more than one should be active at a time.
    GameObject* go = vk::ui::CreateWidget(name, parent);
    Rect(go)->FillParent(40, 40, 40, 120);
    go->SetActive(false);
    return go;
}

// Placed from the middle of the parent's top edge, so a negative y goes down: -52 puts the title
// 52 units below the top.
GameObject* Text(vk::Transform* parent, const char* name, const std::string& text, float y, float size = 28) {
    GameObject* label = DefaultControls::Label(parent, name, text, size, TextAnchor::MiddleCenter);
    Rect(label)->Place({0.5f, 1}, {0, y}, {760, 44});
    return label;
}

}  // namespace

// Builds one root with three alternative faces under it and hands each to the panel through its
// fields. The handlers keep the plain panel pointer; their widgets are descendants of the panel's
// own object.
WindowAnimations* BuildCamouflagePanel(vk::Transform* parent) {
    // The panel wakes (and refreshes) once all its widgets are wired.
    vk::BuildScope scope;
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* root = DefaultControls::Panel(parent, "camouflage", {860, 640});
    Rect(root)->Place({0.5f, 0.5f}, {0, 0}, {860, 640});
    vk::Transform* p = root->transform();
    // Added before the widgets because their handlers capture it and its fields are filled in as
    // they are made; the build scope above holds back its waking until then.
    auto* panel = root->AddComponent<CamouflagePanel>();

    GameObject* title = Text(p, "Title", "Camouflage circuit", -52, 36);
    title->GetComponent<vk::Text>()->fontStyle = vk::FontStyle::Bold;
    title->GetComponent<vk::Text>()->color = theme.warm;

    GameObject* broken = Group(p, "notOperational");
    Text(broken->transform(), "Message", "The camouflage circuit is not operational.", -60);
    Text(broken->transform(), "Cost", "A repair takes 1000 Pellux.", -110, 24)->GetComponent<vk::Text>()->color = theme.textDim;
    GameObject* fix = DefaultControls::Button(broken->transform(), "FixCircuit", "Repair", {300, 76});
    Rect(fix)->Place({0.5f, 0.5f}, {0, -40}, {300, 76});
    fix->GetComponent<vk::Button>()->onClick.Subscribe([panel] { panel->FixCircuit(); });
    panel->notOperational = broken;

    GameObject* repairing = Group(p, "fixing");
    Text(repairing->transform(), "Message", "Repairing the circuit...", -60);
    GameObject* bar = DefaultControls::Slider(repairing->transform(), "fixProgress", {600, 44});
    Rect(bar)->Place({0.5f, 0.5f}, {0, 0}, {600, 44});
    // The bar is a slider used as a display, so the player must not be able to drag it.
    bar->GetComponent<vk::Slider>()->SetInteractable(false);
    panel->fixProgress = bar->AddComponent<ProgressBar>();
    panel->fixing = repairing;

    GameObject* working = Group(p, "operational");
    Text(working->transform(), "Message", "Mode", -30, 26)->GetComponent<vk::Text>()->color = theme.textDim;
    GameObject* modes = vk::ui::CreateWidget("Modes", working->transform());
    Rect(modes)->Place({0.5f, 1}, {0, -96}, {760, 56});
    auto* group = modes->AddComponent<vk::ToggleGroup>();
    // Each row pairs a toggle with the panel field that keeps it and the method it calls, so one
    // loop can wire all three. A new mode needs a row here and a higher loop bound.
    struct ModeToggle {
        const char* name;
        const char* label;
        vk::Ref<vk::Toggle> CamouflagePanel::*field;
        void (CamouflagePanel::*action)();
    } toggles[] = {{"factoryToggle", "Factory", &CamouflagePanel::factoryToggle, &CamouflagePanel::SetFactory},
                   {"shortedToggle", "Shorted", &CamouflagePanel::shortedToggle, &CamouflagePanel::SetShorted},
                   {"adaptiveToggle", "Adaptive", &CamouflagePanel::adaptiveToggle, &CamouflagePanel::SetAdaptive}};
    for (int i = 0; i < 3; ++i) {
        const ModeToggle& m = toggles[i];
        GameObject* t = DefaultControls::Toggle(modes->transform(), m.name, m.label, {240, 56});
        // The offsets are 130, 380 and 630 from the strip's left edge; at a width of 240 this
        // leaves 10 between neighbours.
        Rect(t)->Place({0, 0.5f}, {130.0f + 250.0f * i, 0}, {240, 56});
        auto* toggle = t->GetComponent<vk::Toggle>();
        // Cleared silently, and before the group and the handler are attached, so that building
        // the panel does not switch the circuit's mode.
        toggle->SetIsOnWithoutNotify(false);
        toggle->SetGroup(group);
        // Copied out of the row because the table is a local of this function, while the handler
        // runs long after it has returned.
        const auto action = m.action;
        toggle->onValueChanged.Subscribe([panel, action](bool on) {
            // A toggle going off calls nothing, so moving from one mode to another runs just the
            // new mode's action.
            if (on) (panel->*action)();
        });
        panel->*(m.field) = toggle;
    }

    GameObject* list = vk::ui::CreateWidget("exteriors", working->transform());
    Rect(list)->Place({0.5f, 1}, {0, -250}, {760, 190});
    Text(list->transform(), "Heading", "Exterior", 20, 26)->GetComponent<vk::Text>()->color = theme.textDim;
    // A local copy that ends with this function; whatever the buttons need later must be copied
    // out of it.
    const ExtraContent catalogue = AuthoredExtraContent();
    for (size_t i = 0; i < catalogue.exteriors.size(); ++i) {
        const std::string name = catalogue.exteriors[i].name;
        GameObject* b = DefaultControls::Button(list->transform(), name, name, {360, 68});
        // Two columns, filled row by row: even entries go left, odd ones right, and each pair
        // moves down 80. Entry 3 lands at x 190, y -60 - 80 = -140. Buttons of 360 by 68 leave 20
        // between the columns and 12 between the rows.
        Rect(b)->Place({0.5f, 1}, {i % 2 ? 190.0f : -190.0f, -60.0f - 80.0f * static_cast<float>(i / 2)}, {360, 68});
        auto* button = b->GetComponent<vk::Button>();
        // The name is captured by value, as the catalogue is gone by the time of a click.
        button->onClick.Subscribe([panel, name] { panel->SetExterior(name); });
        // Appended in catalogue order, the same order in which the buttons are laid out.
        panel->exteriorButtons.emplace_back(button);
    }
    // Locked exteriors are won by watching an advertisement, which the console does not offer yet.
    Text(list->transform(), "Locked", "Locked exteriors: Coming soon", -236, 22)->GetComponent<vk::Text>()->color =
        theme.textDim;
    panel->operational = working;
    panel->exteriors = list;
    return panel;
}

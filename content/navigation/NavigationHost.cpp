// The stand-in console window of the trip panels and the camouflage panel: a button for each and the panels
// they open, one at a time.
#include "content/navigation/NavigationHost.h"

#include <array>
#include "content/customisation/CamouflagePanelTemplate.h"
#include "content/navigation/NavigationPanels.h"
#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "src/interior/ConsoleMenu.h"
#include "src/navigation/CoordinatesPanel.h"
#include "src/navigation/FavoritesPanel.h"
#include "src/navigation/HistoryPanel.h"
#include "src/navigation/SetTimePanel.h"
#include "src/shared/WindowAnimations.h"

namespace navigation_panels {

namespace {

// Shows one panel at a time; the panel that is showing hides when its own button is pressed again.
class NavigationHost : public vk::Component {
public:
    std::array<vk::Ref<WindowAnimations>, 5> panels;

    void Toggle(size_t which) {
        const bool open = !(panels[which] && panels[which]->IsVisible());
        for (size_t i = 0; i < panels.size(); ++i)
            if (i != which && panels[i] && panels[i]->IsVisible()) panels[i]->Hide();
        if (!panels[which]) return;
        if (open)
            panels[which]->Show();
        else
            panels[which]->Hide();
    }
    bool wantsFrameCallbacks() const override { return false; }
};

}  // namespace

vk::GameObject* BuildNavigationHost(vk::Transform* parent, ConsoleMenu& menu) {
    vk::GameObject* root = vk::ui::CreateWidget("NavigationHost", parent);
    if (!parent || !parent->gameObject()->GetComponentInParent<vk::Canvas>()) {
        root->AddComponent<vk::Canvas>()->sortingOrder = 10;
        root->AddComponent<vk::GraphicRaycaster>();
    }
    vk::ui::RectOf(root)->FillParent();
    auto* host = root->AddComponent<NavigationHost>();

    // The panels' window, right of the buttons.
    vk::GameObject* window = vk::ui::CreateWidget("Window", root->transform());
    vk::ui::RectOf(window)->Place({0.5f, 0.5f}, {150, 0}, {1500, 860});
    using Builder = WindowAnimations* (*)(vk::Transform*);
    struct Entry {
        const char* button;
        const char* label;
        Builder build;
    };
    static constexpr Entry kEntries[] = {
        {"ShowCoordinates", "Coordinates", BuildCoordinatesPanel},
        {"ShowTimeZone", "Date and time", BuildSetTimePanel},
        {"ShowHistory", "History", BuildHistoryPanel},
        {"ShowSaves", "Saved places", BuildFavoritesPanel},
        {"ShowCamouflage", "Camouflage", BuildCamouflagePanel},
    };
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        host->panels[i] = kEntries[i].build(window->transform());
        // Down the left edge, between the flight read-outs above and the levers below.
        vk::GameObject* button = vk::DefaultControls::Button(root->transform(), kEntries[i].button, kEntries[i].label,
                                                             {250, 60});
        vk::ui::RectOf(button)->Place({0.5f, 0.5f}, {-765, 97 - 87.0f * float(i)}, {250, 60});
        button->GetComponent<vk::Button>()->onClick.Subscribe([host, i] { host->Toggle(i); });
    }
    menu.coordinates = dynamic_cast<CoordinatesPanel*>(host->panels[0].get());
    menu.timeZone = dynamic_cast<SetTimePanel*>(host->panels[1].get());
    menu.history = dynamic_cast<HistoryPanel*>(host->panels[2].get());
    menu.saves = dynamic_cast<FavoritesPanel*>(host->panels[3].get());
    return root;
}

}  // namespace navigation_panels

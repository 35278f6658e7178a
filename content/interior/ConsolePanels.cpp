// The console window: a dimmed screen with a framed window, its header, the main menu of panels and the panels.
// Panels whose content is not built yet are windows that say so.
#include "content/interior/ConsolePanels.h"
#include "content/customisation/CamouflagePanelTemplate.h"
#include "content/hud/FlightUITemplate.h"
#include "content/navigation/NavigationPanels.h"
#include <functional>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "src/interior/ConsoleMenu.h"
#include "src/interior/VORNAKMonitor.h"

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Vector2;

// Assembles the console window once and wires it to two objects: ConsoleMenu, which receives every
// panel in a field and switches between them, and VORNAKMonitor, which closes the window.
// BuildConsoleWindow makes the frame and header, adds the ConsoleMenu, then builds the panels into
// one shared content area. The buttons hold Refs and test them at each press. The menu buttons
// come from a table that pairs a label with a ConsoleMenu method.
constexpr Vector2 kFrameSize{1560, 1010};
// The content stands 20 above the frame's bottom, so its top is at 880 and 130 of the 1010 units
// remain for the header. The header's buttons use 24 to 88 of those.
constexpr Vector2 kContentSize{1500, 860};

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// The operation becomes the object's name, while the label is only the text shown, so wording can
// change without renaming the button.
GameObject* Button(vk::Transform* parent, const std::string& operation, const std::string& label, Vector2 anchor,
                   Vector2 position, Vector2 size, std::function<void()> action) {
    GameObject* go = DefaultControls::Button(parent, operation, label, size);
    Rect(go)->Place(anchor, position, size);
    go->GetComponent<vk::Button>()->onClick.Subscribe(std::move(action));
    return go;
}

GameObject* Heading(vk::Transform* parent, const std::string& text) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* go = DefaultControls::Label(parent, "Heading", text, 40, TextAnchor::MiddleCenter);
    Rect(go)->Place({0.5f, 1}, {0, -56}, {1200, 56});
    vk::Text* t = go->GetComponent<vk::Text>();
    t->fontStyle = vk::FontStyle::Bold;
    t->color = theme.warm;
    return go;
}

// A panel of the menu: a window filling the content area, named after the menu's field.
GameObject* PanelWindow(vk::Transform* content, const std::string& field) {
    GameObject* go = vk::ui::CreateWidget(field, content);
    Rect(go)->FillParent();
    return go;
}

// A panel whose content is not built yet: its title and a notice, nothing behind it.
WindowAnimations* ComingSoon(vk::Transform* content, const std::string& field, const std::string& title) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* go = PanelWindow(content, field);
    Heading(go->transform(), title);
    GameObject* notice = DefaultControls::Label(go->transform(), "Notice", "Coming soon", 56, TextAnchor::MiddleCenter);
    Rect(notice)->Place({0.5f, 0.5f}, {0, 20}, {1000, 90});
    notice->GetComponent<vk::Text>()->color = theme.textDim;
    // PanelWindow makes only the bare object, so each caller adds the component that ConsoleMenu
    // keeps.
    return go->AddComponent<WindowAnimations>();
}

// The method is stored as a member pointer, so the table needs no console; MainMenu supplies one
// when a button is pressed.
struct MenuEntry {
    const char* operation;
    const char* label;
    void (ConsoleMenu::*show)();
};

// The order here is the order in the grid, four to a line from the left.
constexpr MenuEntry kMenu[] = {
    {"ShowCoordinates", "Coordinates", &ConsoleMenu::ShowCoordinates},
    {"ShowTimeZone", "Date and time", &ConsoleMenu::ShowTimeZone},
    {"ShowHistory", "History", &ConsoleMenu::ShowHistory},
    {"ShowSaves", "Saved places", &ConsoleMenu::ShowSaves},
    {"ShowPellux", "Pellux energy", &ConsoleMenu::ShowPellux},
    {"ShowCamouflage", "Camouflage", &ConsoleMenu::ShowCamouflage},
    {"ShowDesktop", "Interiors", &ConsoleMenu::ShowDesktop},
    {"ShowGames", "Games", &ConsoleMenu::ShowGames},
};

// The main menu: a grid of the eight panels.
WindowAnimations* MainMenu(vk::Transform* content, ConsoleMenu* console) {
    GameObject* go = PanelWindow(content, "menu");
    Heading(go->transform(), "Console");
    vk::Ref<ConsoleMenu> c(console);
    const Vector2 size{320, 130};
    // The bound has to equal the number of entries in kMenu; a larger one would read past the
    // table.
    for (int i = 0; i < 8; ++i) {
        const MenuEntry& e = kMenu[i];
        const Vector2 at{-510.0f + 340.0f * static_cast<float>(i % 4), 10.0f - 190.0f * static_cast<float>(i / 4)};
        auto show = e.show;
        GameObject* b = Button(go->transform(), e.operation, e.label, {0.5f, 0.5f}, at, size, [c, show] {
            if (c) (c.get()->*show)();
        });
        // Relies on the button having a child named Text with a Text component, as neither result
        // is checked.
        b->transform()->Find("Text")->gameObject()->GetComponent<vk::Text>()->fontSize = 32;
    }
    return go->AddComponent<WindowAnimations>();
}

}  // namespace

// Builds the window under the parent and returns its menu component. The monitor is used only by
// the Close button, which does nothing if its Ref is empty.
ConsoleMenu* BuildConsoleWindow(vk::Transform* parent, VORNAKMonitor* monitor) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* root = vk::ui::CreateWidget("consolePanel", parent);
    Rect(root)->FillParent();
    auto* dim = root->AddComponent<vk::Image>();
    dim->color = vk::Color(0.0f, 0.01f, 0.03f, 0.55f);
    GameObject* frame = DefaultControls::Panel(root->transform(), "Frame", kFrameSize);
    Rect(frame)->Place({0.5f, 0.5f}, {0, 0}, kFrameSize);

    // Has to exist before the panels: MainMenu binds its buttons to it, and the results below go
    // into its fields.
    auto* console = root->AddComponent<ConsoleMenu>();
    vk::Ref<ConsoleMenu> c(console);
    vk::Ref<VORNAKMonitor> m(monitor);
    Button(frame->transform(), "ShowMenu", "Menu", {0, 1}, {30, -24}, {200, 64}, [c] { if (c) c->ShowMenu(); });
    GameObject* close = Button(frame->transform(), "HideConsoleWindow", "Close", {1, 1}, {-30, -24}, {200, 64},
                               [m] { if (m) m->HideConsoleWindow(); });
    close->GetComponent<vk::Image>()->color = theme.accentDark;

    GameObject* content = vk::ui::CreateWidget("Content", frame->transform());
    Rect(content)->Place({0.5f, 0}, {0, 20}, kContentSize);
    vk::Transform* area = content->transform();

    console->menu = MainMenu(area, console);
    console->coordinates = navigation_panels::BuildCoordinatesPanel(area);
    console->timeZone = navigation_panels::BuildSetTimePanel(area);
    console->history = navigation_panels::BuildHistoryPanel(area);
    console->saves = navigation_panels::BuildFavoritesPanel(area);
    console->pellux = hud_content::BuildPelluxPanel(area);
    // Panels carry the menu's field names.
    console->pellux->gameObject()->SetName("pellux");
    console->camouflage = BuildCamouflagePanel(area);
    console->desktop = ComingSoon(area, "desktop", "Interiors");
    console->games = ComingSoon(area, "games", "Games");
    console->seeAd = ComingSoon(area, "seeAd", "Watch an advertisement");
    // The main menu has no entry for this panel, so it carries its own way out, which leaves the
    // choice of the next panel to ConsoleMenu.
    Button(console->seeAd->transform(), "BackButton", "Back", {0.5f, 0}, {0, 90}, {260, 72},
           [c] { if (c) c->BackButton(); });
    return console;
}

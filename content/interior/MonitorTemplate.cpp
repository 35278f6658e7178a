// The "VORNAKMonitor" template: the monitor's screen (video, read-outs and buttons) over the console view, and
// the console window with its main menu and the panels that open from it.
#include <functional>
#include <string>
#include "content/interior/ConsolePanels.h"
#include "content/persistence/CompanionTemplates.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/DefaultControls.h"
#include "src/interior/ConsoleMenu.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/persistence/DontDestroy.h"

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Vector2;

// The video player draws into a texture of this fixed size, while the widget that shows it is
// sized separately in Screen, so the two can change independently.
constexpr int kVideoWidth = 320;
constexpr int kVideoHeight = 180;

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// Creates the text, then places it against `anchor`, a fraction of the parent where {0, 1} is the
// top left and {0.5f, 0.5f} the centre. It returns the object, not the text, so callers can also
// toggle it or add effects to it.
GameObject* Label(vk::Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
                  Vector2 position, Vector2 box, TextAnchor align, vk::Color color) {
    GameObject* go = DefaultControls::Label(parent, name, text, size, align);
    Rect(go)->Place(anchor, position, box);
    go->GetComponent<vk::Text>()->color = color;
    return go;
}

// A button named after the operation it calls.
GameObject* OperationButton(vk::Transform* parent, const std::string& operation, const std::string& label,
                            Vector2 position, Vector2 size, std::function<void()> action) {
    GameObject* go = DefaultControls::Button(parent, operation, label, size);
    // Anchored to the parent's top middle, so positive x runs right and negative y runs down; the
    // cells from `at` in Screen rely on this.
    Rect(go)->Place({0.5f, 1}, position, size);
    go->GetComponent<vk::Button>()->onClick.Subscribe(std::move(action));
    return go;
}

// One destination column on the screen: a caption over the lines the terminal writes (date, body, place, altitude).
vk::Text* ReadOut(vk::Transform* screen, const char* caption, const char* field, float left) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // The caption's object name derives from the field's, so "pastText" gets "pastTextCaption" and
    // the two siblings stay distinct.
    GameObject* head = Label(screen, std::string(field) + "Caption", caption, 22, {0, 1}, {left, -18}, {270, 28},
                             TextAnchor::MiddleLeft, theme.warm);
    head->GetComponent<vk::Text>()->fontStyle = vk::FontStyle::Bold;
    // Starts empty. The box is 120 high to hold several lines and hangs from its upper left, so
    // the first line keeps its place however many follow.
    GameObject* text = Label(screen, field, "", 21, {0, 1}, {left, -50}, {270, 120}, TextAnchor::UpperLeft,
                             theme.text);
    vk::Text* t = text->GetComponent<vk::Text>();
    t->lineSpacing = 1.05f;
    // A nearly opaque black shadow, shifted right and down, keeps the letters readable where the
    // video behind them is bright.
    auto* shadow = text->AddComponent<vk::Shadow>();
    shadow->effectColor = vk::Color(0, 0, 0, 0.9f);
    shadow->effectDistance = {2, -2};
    return t;
}

// The screen: a bezel with the video and read-outs on the left and the vessel's buttons on the right.
void Screen(vk::Transform* canvas, VORNAKMonitor* monitor) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* bezel = DefaultControls::Panel(canvas, "consoleCanvas", {1260, 470});
    Rect(bezel)->Place({0.5f, 0}, {0, 250}, {1260, 470});
    monitor->consoleCanvas = Rect(bezel);
    vk::Transform* b = bezel->transform();

    GameObject* glass = DefaultControls::ImageWidget(b, "Glass", DefaultControls::RoundedSprite(10),
                                                     vk::Color(0.01f, 0.02f, 0.04f, 1), {860, 430});
    Rect(glass)->Place({0, 0.5f}, {20, 0}, {860, 430});
    GameObject* video = vk::ui::CreateWidget("videoImage", glass->transform());
    // A 6-unit inset on each side leaves the glass showing as a border: 860 - 12 = 848 wide, the
    // same width as the shade below.
    Rect(video)->FillParent(6, 6, 6, 6);
    auto* image = video->AddComponent<vk::RawImage>();
    image->raycastTarget = false;
    monitor->videoImage = image;
    vk::Transform* g = glass->transform();
    // A shade behind the read-outs keeps them legible over the video.
    GameObject* shade = DefaultControls::ImageWidget(g, "ReadOutShade", nullptr, vk::Color(0, 0, 0, 0.45f), {848, 160});
    Rect(shade)->Place({0.5f, 1}, {0, -6}, {848, 160});
    shade->GetComponent<vk::Image>()->raycastTarget = false;
    // The columns start 278 apart and are 270 wide, leaving gaps of 8; the last ends at 580 + 270
    // = 850, inside the 860 of the glass. Widening one means moving the others.
    monitor->pastTextLabel = ReadOut(g, "PAST", "pastText", 24);
    monitor->presentTextLabel = ReadOut(g, "PRESENT", "presentText", 302);
    monitor->futureTextLabel = ReadOut(g, "FUTURE", "futureText", 580);

    // Two columns of buttons right of the glass.
    const Vector2 size{170, 60};
    // Cell centres are 180 apart across and rows 70 apart down, so buttons of 170 by 60 keep gaps
    // of 10. For example, at(1, 2) gives (525, -160).
    auto at = [](int column, int row) { return Vector2(column == 0 ? 345.0f : 525.0f, -20.0f - 70.0f * row); };
    // Each handler captures its own copy of this reference, since the local is gone by the time of
    // a click, and tests it first, so a click with no monitor behind it does nothing.
    vk::Ref<VORNAKMonitor> m(monitor);
    GameObject* travel = OperationButton(b, "SpaceThrottle", "", at(0, 0), size, [m] { if (m) m->SpaceThrottle(); });
    // The button's own text is switched off because two swappable faces, added next, take its
    // place.
    travel->transform()->Find("Text")->gameObject()->SetActive(false);
    // Both faces fill the same button. The first letter of the name picks the caption and the
    // monitor field, so a further face starting with anything but 'd' would overwrite
    // `materialize`.
    for (const char* face : {"dematerialize", "materialize"}) {
        GameObject* label = Label(travel->transform(), face, face[0] == 'd' ? "Dematerialise" : "Materialise", 22,
                                  {0.5f, 0.5f}, {0, 0}, size, TextAnchor::MiddleCenter, theme.text);
        label->GetComponent<vk::Text>()->raycastTarget = false;
        (face[0] == 'd' ? monitor->dematerialize : monitor->materialize) = label;
    }
    // Just one face may show at a time; the button starts out offering to dematerialise.
    monitor->materialize->SetActive(false);
    OperationButton(b, "ShowConsoleWindow", "Console", at(1, 0), size, [m] { if (m) m->ShowConsoleWindow(); });
    // The caption tells the current state and the click reverses it, so "Autopilot on" calls
    // TurnOffAutopilot. Its counterpart takes the same cell, and the monitor holds both objects so
    // that either can be shown or hidden.
    monitor->autopilotOnButton =
        OperationButton(b, "TurnOffAutopilot", "Autopilot on", at(0, 1), size, [m] { if (m) m->TurnOffAutopilot(); });
    monitor->autopilotOffButton =
        OperationButton(b, "TurnOnAutopilot", "Autopilot off", at(0, 1), size, [m] { if (m) m->TurnOnAutopilot(); });
    OperationButton(b, "LandOnSurface", "Land", at(1, 1), size, [m] { if (m) m->LandOnSurface(); });
    OperationButton(b, "SelfRepair", "Repair", at(0, 2), size, [m] { if (m) m->SelfRepair(); });
    OperationButton(b, "ShowInterior", "Walk", at(1, 2), size, [m] { if (m) m->ShowInterior(); });
    OperationButton(b, "QuickHop", "Quick hop", at(0, 3), size, [m] { if (m) m->QuickHop(); });
    OperationButton(b, "FastReturn", "Fast return", at(1, 3), size, [m] { if (m) m->FastReturn(); });
    OperationButton(b, "ExternalView", "Outside", at(0, 4), size, [m] { if (m) m->ExternalView(); });
    GameObject* off = OperationButton(b, "ShutdownButton", "Power off", at(1, 4), size, [m] { if (m) m->ShutdownButton(); });
    off->GetComponent<vk::Image>()->color = vk::Color(0.55f, 0.14f, 0.1f, 1);
    // Centred under the button block: 435 is midway between the columns at 345 and 525, and 350 is
    // two buttons plus their gap.
    Label(b, "Hint", "Esc: outside view", 18, {0.5f, 1}, {435, -378}, {350, 26}, TextAnchor::MiddleCenter,
          theme.textDim);
    GameObject* brand = Label(b, "Brand", "VORNAK", 30, {0.5f, 0}, {435, 14}, {350, 40}, TextAnchor::MiddleCenter,
                              theme.accent);
    brand->GetComponent<vk::Text>()->fontStyle = vk::FontStyle::Bold;
}

// The boarding face: the view stays dark with its line until the vessel is On, then fades in.
void BoardingCover(vk::Transform* canvas, VORNAKMonitor* monitor) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* cover = vk::ui::CreateWidget("boardingCover", canvas);
    Rect(cover)->FillParent();
    auto* dark = cover->AddComponent<vk::Image>();
    dark->color = vk::Color(0.0f, 0.01f, 0.03f, 1);
    dark->raycastTarget = false;
    // The group covers the dark image and its text together, so one alpha value fades both.
    auto* group = cover->AddComponent<vk::CanvasGroup>();
    // Scripts and impatient fingers reach the monitor through it.
    group->blocksRaycasts = false;
    GameObject* line = Label(cover->transform(), "Text", "Boarding your ship...", 40, {0.5f, 0.5f}, {0, 0}, {900, 60},
                             TextAnchor::MiddleCenter, theme.textDim);
    line->GetComponent<vk::Text>()->raycastTarget = false;
    monitor->boardingCover = group;
}

// Builds the whole monitor on one canvas object. The VORNAKMonitor component has to exist before
// the builder calls, because they store their widgets in it and bind its operations to buttons.
GameObject* Monitor(vk::Transform* parent) {
    GameObject* go = DefaultControls::Canvas(companion_templates::kMonitor, 10);
    if (parent) go->transform()->SetParent(parent, false);
    go->AddComponent<DontDestroy>();
    auto* monitor = go->AddComponent<VORNAKMonitor>();
    auto* player = go->AddComponent<vk::VideoPlayer>();
    // The texture is made here at the fixed video size, so the player has a target before any clip
    // is chosen.
    player->targetTexture = std::make_shared<vk::Texture2D>(kVideoWidth, kVideoHeight, false);
    player->targetTexture->name = "Monitor video";
    monitor->videoPlayer = player;
    auto* beep = go->AddComponent<vk::AudioSource>();
    beep->SetPlayOnAwake(false);
    // The beep is synthesised, so it needs no sound file; with play-on-awake off it stays quiet
    // until asked for.
    beep->SetClip(vk::Synth::Tone(1320, 0.12f, vk::Waveform::Sine, {0.004f, 0.03f, 0.6f, 0.05f, 0, 0.35f}));
    monitor->beep = beep;
    Screen(go->transform(), monitor);
    monitor->consolePanel = BuildConsoleWindow(go->transform(), monitor);
    // Added last so that it lies over both the screen and the console window; adding it earlier
    // would leave them drawn on top of the dark.
    BoardingCover(go->transform(), monitor);
    // The finished monitor is returned inactive, so it stays hidden until something activates it.
    go->SetActive(false);
    return go;
}

// Constructed during static initialisation, which registers the builder under the same name the
// canvas object carries.
const vk::TemplateRegistration kMonitorTemplate(companion_templates::kMonitor, Monitor);

}  // namespace

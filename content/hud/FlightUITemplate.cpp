// The flight interface as the player sees it: read-outs along the top, the bars in the middle of the top edge,
// levers at the bottom right with the up/down pad above them (the walking buttons take the pad's place in the
// interior view), the feature buttons along the bottom, the cross pad at the bottom left, the back button on the
// left edge; and the console's energy panel.
//
// The layout is made in canvas units for the 1920×1080 reference: a 1280×720 window shows it at 2/3, a phone
// held sideways (800×400) at about 0.39, so no text is smaller than 26 units and every group keeps to its corner.
#include "content/hud/FlightUITemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "src/core/VORNAK.h"
#include "src/hud/AstroHUD.h"
#include "src/hud/EnvironmentInfoPanel.h"
#include "src/hud/FlightUI.h"
#include "src/hud/HealthBars.h"
#include "src/hud/OrderIcons.h"
#include "src/hud/PelluxPanel.h"
#include "src/hud/ProgressBar.h"
#include "src/hud/TargetInfoPanel.h"
#include "src/interior/FirstPerson.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/navigation/DestinationTerminal.h"

namespace hud_content {
namespace {

using vk::Color;
using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Transform;
using vk::Vector2;

// Builds the widget tree in code and hands its live parts to the components that drive them.
// BuildFlightUI makes two canvases, then passes one FlightUI component to the group builders, most
// of which store in it references to what they make. The helpers Label, Glass, Row, Gauge and Bar
// place a widget and return it or its component, and the builder assigns the result to a panel's
// field. Those fields are set before the panel's own start-up call, such as PrintNoData or
// SetExtIcon. Handlers that need the vessel look it up when pressed, not when built.
constexpr float kCaption = 26;
constexpr float kValue = 30;
// A row is 4 units taller than the value text, so the lines of a read-out stay apart.
constexpr float kRow = 34;

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// Places a text widget and returns its Text, so the caller can keep it as a field to update.
// Anchor {0, 1} is the top left corner and {1, 1} the top right; positions count right and up, so
// a negative y goes down from a top anchor.
vk::Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vector2 anchor,
                Vector2 position, Vector2 box, TextAnchor align, Color color, bool bold = false) {
    GameObject* go = DefaultControls::Label(parent, name, text, size, align);
    Rect(go)->Place(anchor, position, box);
    auto* t = go->GetComponent<vk::Text>();
    t->color = color;
    if (bold) t->fontStyle = vk::FontStyle::Bold;
    // Text takes no part in hit tests, so a press on a label reaches the control under it.
    t->raycastTarget = false;
    return t;
}

// A panel background that lets the 3D view show through.
GameObject* Glass(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = DefaultControls::Panel(parent, name, size);
    Rect(go)->Place(anchor, position, size);
    // The white tint keeps the panel's own hue and lowers only the alpha. A panel without an Image
    // stays as it was made.
    if (auto* image = go->GetComponent<vk::Image>()) image->color = Color(1, 1, 1, 0.72f);
    return go;
}

// One read-out row: a dim caption on the left and the value, named by its field, on the right.
vk::Text* Row(Transform* panel, int index, float width, const std::string& caption, const std::string& field,
              float top) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // Rows hang from the top edge, so y is negative: with top 88, row 0 sits at -88 and row 5 at
    // -88 - 5 * 34 = -258.
    const float y = -top - kRow * static_cast<float>(index);
    // The caption and value boxes take 0.4 and 0.62 of the width plus margins, so they overlap in
    // the middle. Aligning the texts to opposite edges keeps short strings apart; a long caption
    // would run into its value.
    Label(panel, field + "Caption", caption, kCaption, {0, 1}, {14, y}, {width * 0.4f, kRow}, TextAnchor::MiddleLeft,
          theme.textDim);
    return Label(panel, field, "-", kValue, {1, 1}, {-14, y}, {width * 0.62f, kRow}, TextAnchor::MiddleRight,
                 theme.text);
}

// A slider used as a display: it comes from the same control as the levers, then stops taking
// input. The caller keeps the returned component and sets the value through it.
vk::Slider* Gauge(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = DefaultControls::Slider(parent, name, size);
    Rect(go)->Place(anchor, position, size);
    auto* slider = go->GetComponent<vk::Slider>();
    slider->SetInteractable(false);
    // A read-out only: the knob would suggest it can be dragged.
    if (Transform* handle = go->transform()->Find("Handle Slide Area")) handle->gameObject()->SetActive(false);
    return slider;
}

// A bar whose fill takes its gradient's colour; its text sits over the middle.
ProgressBar* Bar(Transform* parent, const std::string& name, const std::string& caption, Vector2 anchor,
                 Vector2 position, Vector2 size, vk::Gradient gradient) {
    GameObject* go = vk::ui::CreateWidget(name, parent);
    Rect(go)->Place(anchor, position, size);
    // The slider takes the lower half of the bar, the caption and the text share the upper half.
    // In a bar 64 high each half is 32, enough for the 26-unit text.
    vk::Slider* slider = Gauge(go->transform(), "slider", {0.5f, 0}, {0, 0}, {size.x, size.y * 0.5f});
    vk::Image* fill = nullptr;
    // The path has to match the child names that DefaultControls gives a slider. If nothing is
    // found, fill stays null and the bar is built without an image to colour.
    if (Transform* f = slider->transform()->Find("Fill Area/Fill")) {
        fill = f->gameObject()->GetComponent<vk::Image>();
        // A neutral sprite, white fading to grey, brings no hue of its own, so the colour seen on
        // the fill is the gradient's. The darker bottom still gives it some relief.
        auto white = vk::Sprite::Make(vk::Sprite::Shape::RoundedRect, 6);
        white->gradientTop = Color(1, 1, 1, 1);
        white->gradientBottom = Color(0.7f, 0.7f, 0.7f, 1);
        fill->sprite = white;
    }
    const vk::UiTheme& theme = vk::UiTheme::current();
    Label(go->transform(), name + "Caption", caption, kCaption, {0, 1}, {0, 0}, {size.x * 0.6f, size.y * 0.5f},
          TextAnchor::MiddleLeft, theme.textDim);
    vk::Text* text = Label(go->transform(), "text", "", kCaption, {1, 1}, {0, 0}, {size.x * 0.5f, size.y * 0.5f},
                           TextAnchor::MiddleRight, theme.text);
    auto* bar = go->AddComponent<ProgressBar>();
    bar->slider = slider;
    bar->text = text;
    bar->fillImage = fill;
    bar->gradient = std::move(gradient);
    return bar;
}

// Colour by level for the hull and enemy bars: red when empty, amber at half, green when full. The
// second list holds the alpha keys, both 1, so the fill is opaque at every level.
vk::Gradient RedToGreen() {
    return vk::Gradient({{Color(0.95f, 0.2f, 0.15f, 1), 0}, {Color(1, 0.75f, 0.15f, 1), 0.5f}, {Color(0.3f, 0.9f, 0.4f, 1), 1}},
                        {{1, 0}, {1, 1}});
}
// Red is kept for the low end: the blue key sits at 0.3, so from there up the bar runs from blue
// to cyan and no longer shows red.
vk::Gradient Energy() {
    return vk::Gradient({{Color(0.95f, 0.25f, 0.2f, 1), 0}, {Color(0.2f, 0.55f, 1, 1), 0.3f}, {Color(0.3f, 0.9f, 1, 1), 1}},
                        {{1, 0}, {1, 1}});
}
// Without a blue or green key the reserve stays between red and orange even when full, which tells
// it apart from the main store whose place it shares in Bars.
vk::Gradient Reserve() {
    return vk::Gradient({{Color(0.95f, 0.2f, 0.15f, 1), 0}, {Color(1, 0.6f, 0.15f, 1), 1}}, {{1, 0}, {1, 1}});
}

// Stacks the panel from the top down: icon and name end at 58, the distance gauge spans 62 to 86,
// and six rows from 88 end at 88 + 6 * 34 = 292, inside the height of 310. One more row would need
// a taller panel. No FlightUI is passed in, so nothing here is recorded there.
void TargetPanel(Transform* top) {
    const float width = TargetInfoPanel::kWidth;
    GameObject* go = Glass(top, "TargetInfoPanel", {0, 1}, {24, -24}, {width, 310});
    Transform* t = go->transform();
    const vk::UiTheme& theme = vk::UiTheme::current();
    auto* panel = go->AddComponent<TargetInfoPanel>();
    GameObject* icon = DefaultControls::ImageWidget(t, "targetIcon", nullptr, Color::white(), {44, 44});
    Rect(icon)->Place({0, 1}, {14, -14}, {44, 44});
    panel->targetIcon = icon->GetComponent<vk::Image>();
    panel->targetIcon->raycastTarget = false;
    panel->blankIcon = vk::Sprite::Make(vk::Sprite::Shape::Ring);
    // The name starts at 70 to clear the icon, which ends at 14 + 44 = 58. Its box is the width
    // less those 70 and a right margin of 14, hence 84.
    panel->locationName = Label(t, "locationName", "-", 34, {0, 1}, {70, -14}, {width - 84, 44},
                                TextAnchor::MiddleLeft, theme.warm, true);
    panel->distanceBar = Gauge(t, "distanceBar", {0, 1}, {14, -62}, {width - 28, 24});
    panel->targetDistance = Row(t, 0, width, "Distance", "targetDistance", 88);
    panel->relativeVelocity = Row(t, 1, width, "Closing", "relativeVelocity", 88);
    panel->arrivalTime = Row(t, 2, width, "Arrival", "arrivalTime", 88);
    panel->altitude = Row(t, 3, width, "Altitude", "altitude", 88);
    panel->thrust = Row(t, 4, width, "Thrust", "thrust", 88);
    panel->acceleration = Row(t, 5, width, "Accel.", "acceleration", 88);
    // Comes last, because the widgets it can write to are assigned only by the lines above.
    panel->PrintNoData();
}

// The target panel's layout in the opposite corner, with four rows: 88 + 4 * 34 = 224 of the 250
// units. FlightUI receives the whole object, so the panel can be switched as one.
void EnvironmentPanel(Transform* top, FlightUI* ui) {
    const float width = 440;
    GameObject* go = Glass(top, "EnvironmentInfoPanel", {1, 1}, {-24, -24}, {width, 250});
    Transform* t = go->transform();
    const vk::UiTheme& theme = vk::UiTheme::current();
    auto* panel = go->AddComponent<EnvironmentInfoPanel>();
    panel->location = Label(t, "location", "-", 34, {0, 1}, {14, -14}, {width - 28, 44}, TextAnchor::MiddleLeft,
                            theme.accent, true);
    panel->slider = Gauge(t, "slider", {0, 1}, {14, -62}, {width - 28, 24});
    panel->pressure = Row(t, 0, width, "Pressure", "pressure", 88);
    panel->gravity = Row(t, 1, width, "Gravity", "gravity", 88);
    panel->temperature = Row(t, 2, width, "Temp.", "temperature", 88);
    panel->speed = Row(t, 3, width, "Speed", "speed", 88);
    ui->environmentPanel = go;
}

// Four bars share three slots. Each slot is 64 high with a gap of 4, so they start at 0, -68 and
// -136 and the last ends at 200, the height of the holder.
void Bars(Transform* root, FlightUI* ui) {
    GameObject* go = vk::ui::CreateWidget("HealthBars", root);
    Rect(go)->Place({0.5f, 1}, {0, -24}, {520, 200});
    auto* bars = go->AddComponent<HealthBars>();
    Transform* t = go->transform();
    bars->playerHealth = Bar(t, "playerHealth", "Hull", {0.5f, 1}, {0, 0}, {520, 64}, RedToGreen());
    bars->playerPellux = Bar(t, "playerPellux", "Pellux", {0.5f, 1}, {0, -68}, {520, 64}, Energy());
    // Same slot as the main store, so this bar starts hidden. Whoever shows it has to hide the
    // main bar, or the two are drawn over each other.
    bars->emergencyPellux = Bar(t, "emergencyPellux", "Reserve", {0.5f, 1}, {0, -68}, {520, 64}, Reserve());
    bars->emergencyPellux->gameObject()->SetActive(false);
    bars->enemyHealth = Bar(t, "enemyHealth", "Enemy", {0.5f, 1}, {0, -136}, {520, 64}, RedToGreen());
    bars->enemyHealth->gameObject()->SetActive(false);
    ui->healthBars = go;
}

// Toggles given the same group exclude each other; a null group leaves the toggle independent.
vk::Toggle* ModeToggle(Transform* parent, const std::string& name, const std::string& label, Vector2 position,
                       vk::ToggleGroup* group) {
    GameObject* go = DefaultControls::Toggle(parent, name, label, {190, 50});
    Rect(go)->Place({0, 0}, position, {190, 50});
    auto* toggle = go->GetComponent<vk::Toggle>();
    if (group) toggle->SetGroup(group);
    return toggle;
}

// Stacks upwards from the bottom right corner: the handbrake spans 24 to 136 and the throttle 146
// to 326, while the up/down pad and the walking buttons begin at 350. Making either panel taller
// means moving whatever stands above it.
void Levers(Transform* root, FlightUI* ui) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // Handbrake: three whole positions.
    // Lever and throttle share one group, which the interface hides whole when the sliders go.
    GameObject* sliders = vk::ui::CreateWidget("sliders", root);
    // The holder fills its parent so that the corner anchors of both panels still measure from the
    // screen's corner.
    Rect(sliders)->FillParent();
    ui->slidersGroup = sliders;
    Transform* held = sliders->transform();
    GameObject* brake = Glass(held, "handbrake", {1, 0}, {-24, 24}, {520, 112});
    Transform* b = brake->transform();
    // The key hints only where there is a keyboard to press them on.
    const bool keys = !vk::Input::touchSupported();
    Label(b, "handbrakeCaption", keys ? "Handbrake  [1 2 3]" : "Handbrake", kCaption, {0, 1}, {16, -8}, {320, 40}, TextAnchor::MiddleLeft,
          theme.textDim);
    auto* lever = brake->AddComponent<HandbrakePanel>();
    lever->powerText = Label(b, "powerText", "Engaged", kValue, {1, 1}, {-16, -8}, {180, 40}, TextAnchor::MiddleRight,
                             theme.warm, true);
    GameObject* slider = DefaultControls::Slider(b, "slider", {488, 52});
    Rect(slider)->Place({0.5f, 0}, {0, 8}, {488, 52});
    lever->slider = slider->GetComponent<vk::Slider>();
    // With whole numbers and a maximum of 2 the slider stops at 0, 1 and 2, as many stops as the
    // caption has keys.
    lever->slider->SetMaxValue(2);
    lever->slider->SetWholeNumbers(true);
    ui->handbrake = lever;

    // Space throttle with its flight modes above it.
    GameObject* power = Glass(held, "throttle", {1, 0}, {-24, 146}, {520, 180});
    Transform* p = power->transform();
    Label(p, "throttleCaption", keys ? "Throttle  [Alt / Ctrl]" : "Throttle", kCaption, {0, 1}, {16, -8}, {340, 40},
          TextAnchor::MiddleLeft, theme.textDim);
    auto* throttle = power->AddComponent<ThrottleSlider>();
    throttle->powerText = Label(p, "powerText", "0", kValue, {1, 1}, {-16, -8}, {150, 40}, TextAnchor::MiddleRight,
                                theme.accent, true);
    GameObject* handle = DefaultControls::Slider(p, "slider", {488, 52});
    Rect(handle)->Place({0.5f, 1}, {0, -48}, {488, 52});
    throttle->slider = handle->GetComponent<vk::Slider>();
    GameObject* modes = vk::ui::CreateWidget("subpanel", p);
    Rect(modes)->Place({0, 0}, {0, 0}, {520, 62});
    auto* modePanel = modes->AddComponent<SpaceThrottleModePanel>();
    auto* group = modes->AddComponent<vk::ToggleGroup>();
    modePanel->standard = ModeToggle(modes->transform(), "standard", "Standard", {16, 8}, group);
    modePanel->warp = ModeToggle(modes->transform(), "warp", "Fast", {186, 8}, group);
    // Emergency stays out of the group, so switching it on does not clear Standard or Fast, and it
    // can be combined with either.
    modePanel->emergency = ModeToggle(modes->transform(), "emergency", "Emergency", {326, 8}, nullptr);
    throttle->subpanel = modePanel;
    ui->throttle = throttle;
    // The lever starts engaged, and the throttle with its modes starts hidden with it.
    throttle->SetVisible(false);
    modePanel->SetVisible(false);
}

// T has to be a component with a toggle field that takes a vk::Toggle. The field is set as soon as
// the component is added, and the whole object is returned so that FlightUI can show or hide the
// button. Only x varies, since these toggles all stand on the row's bottom edge.
template <class T>
GameObject* FeatureToggle(Transform* row, const std::string& name, const std::string& label, float x) {
    GameObject* go = DefaultControls::Toggle(row, name, label, {200, 56});
    Rect(go)->Place({0, 0}, {x, 0}, {200, 56});
    go->AddComponent<T>()->toggle = go->GetComponent<vk::Toggle>();
    return go;
}

// The row sits 80 units left of centre to clear the levers: on a canvas 1920 wide it spans 450 to
// 1310, between the cross pad's end at 380 and the levers' start at 1376. Centred, it would reach
// 1390 and overlap them. Toggles stand on the bottom edge and buttons hang from the top; of the
// 136 units of height, 56 and 60 leave 20 between the two lines.
void BottomButtons(Transform* root, FlightUI* ui) {
    GameObject* row = vk::ui::CreateWidget("BottomButtons", root);
    Rect(row)->Place({0.5f, 0}, {-80, 24}, {860, 136});
    Transform* r = row->transform();
    ui->lightsButton = FeatureToggle<ExteriorLightsToggle>(r, "lightsButton", "Lights", 0);
    // The room's own lights take the same place in the interior view.
    ui->interiorLightsButton = FeatureToggle<InteriorLightsToggle>(r, "interiorLightsButton", "Room lights", 0);
    ui->interiorLightsButton->SetActive(false);
    ui->siegeButton = FeatureToggle<SiegeToggle>(r, "siegeButton", "Siege", 210);
    ui->antigravsButton = FeatureToggle<AntigravsToggle>(r, "antigravsButton", "Anti-grav", 420);
    GameObject* astro = DefaultControls::Toggle(r, "solarSystemButton", "Orbits", {200, 56});
    Rect(astro)->Place({0, 0}, {640, 0}, {200, 56});
    // Orbits has no component of its own, so FlightUI keeps the Toggle itself where it keeps
    // objects for the other three.
    ui->solarSystemButton = astro->GetComponent<vk::Toggle>();

    GameObject* land = DefaultControls::Button(r, "LandOnSurface", "Land", {140, 60});
    Rect(land)->Place({0, 1}, {0, 0}, {140, 60});
    // A press does nothing while there is no vessel or the vessel has no terminal.
    land->GetComponent<vk::Button>()->onClick.Subscribe([] {
        // The terminal sets the surface under the vessel as the destination, then starts the landing.
        if (VORNAK* vessel = VORNAK::Instance())
            if (vessel->destionationTerminal) vessel->destionationTerminal->LandOnSurface();
    });
    // Land starts hidden, unlike Hop beside it, and FlightUI gets the object so that it can show
    // it.
    land->SetActive(false);
    ui->landButton = land;

    GameObject* hop = DefaultControls::Button(r, "QuickHop", "Hop", {140, 60});
    Rect(hop)->Place({0, 1}, {150, 0}, {140, 60});
    hop->GetComponent<vk::Button>()->onClick.Subscribe([] {
        if (VORNAK* vessel = VORNAK::Instance()) vessel->RequestQuickHop();
    });
    ui->hopButton = hop;
    GameObject* music = DefaultControls::Toggle(r, "MusicToggle", "Music", {150, 56});
    // The toggle is 4 units lower in height than the buttons beside it, so it drops by 2 to keep
    // their centres in line.
    Rect(music)->Place({0, 1}, {310, -2}, {150, 56});
    music->AddComponent<MusicToggle>()->toggle = music->GetComponent<vk::Toggle>();
    GameObject* doors = DefaultControls::Button(r, "DoorsToggle", "Doors", {140, 60});
    Rect(doors)->Place({0, 1}, {470, 0}, {140, 60});
    auto* doorsToggle = doors->AddComponent<DoorsToggle>();
    // A plain pointer is enough here: the component and the button belong to the same object and
    // go together.
    doors->GetComponent<vk::Button>()->onClick.Subscribe([doorsToggle] { doorsToggle->Toggle(); });

    GameObject* view = DefaultControls::Button(r, "SwitchView", "", {200, 60});
    Rect(view)->Place({1, 1}, {0, 0}, {200, 60});
    auto* switcher = view->AddComponent<SwitchViewButton>();
    // Taken before the two labels below exist, so the search can find only the button's own text.
    // That one is switched off because fps and ext do the labelling.
    vk::Text* label = view->GetComponentInChildren<vk::Text>(true);
    if (label) label->gameObject()->SetActive(false);
    switcher->fps = Label(view->transform(), "fps", "Inside", kValue, {0.5f, 0.5f}, {0, 0}, {200, 60},
                          TextAnchor::MiddleCenter, vk::UiTheme::current().text, true)
                        ->gameObject();
    switcher->ext = Label(view->transform(), "ext", "Outside", kValue, {0.5f, 0.5f}, {0, 0}, {200, 60},
                          TextAnchor::MiddleCenter, vk::UiTheme::current().text, true)
                        ->gameObject();
    // Both labels fill the same box, so only one may show at a time. This sets the starting state,
    // after both fields are assigned.
    switcher->SetExtIcon();
    view->GetComponent<vk::Button>()->onClick.Subscribe([switcher] { switcher->SwitchView(); });
}

// A pad button holds its flag while pressed.
void PadKey(TouchPad* owner, const std::string& name, vk::Sprite::Shape shape, float turn, Vector2 position,
            bool* flag) {
    Transform* pad = owner->transform();
    GameObject* go = DefaultControls::ImageWidget(pad, name, vk::Sprite::Make(shape), Color(0.6f, 0.9f, 1, 0.7f),
                                                  {110, 110});
    Rect(go)->Place({0.5f, 0.5f}, position, {110, 110});
    // The triangle points up at 0 and a positive turn is counter-clockwise: 90 points left, -90
    // right, 180 down.
    go->transform()->SetLocalRotation(vk::Quaternion::Euler(0, 0, turn));
    auto* button = go->AddComponent<PadButton>();
    button->pad = owner;
    // The flag is a field of the pad component itself, so whoever reads the pad sees the press
    // there. The pad has to live as long as its buttons do.
    button->flag = flag;
}

// Keys are 110 square. In the cross their centres lie 110 from the middle, so neighbours meet only
// at the corners and reach 165 of the 170 available. In the vertical pad, centres at 80 leave a
// gap of 50 and reach 135 of 150. Both pads start hidden.
void Pads(Transform* root) {
    GameObject* cross = vk::ui::CreateWidget("Crosstree", root);
    Rect(cross)->Place({0, 0}, {40, 40}, {340, 340});
    auto* crosstree = cross->AddComponent<Crosstree>();
    const auto chevron = vk::Sprite::Shape::Triangle;
    PadKey(crosstree, "Up", chevron, 0, {0, 110}, &crosstree->Up);
    PadKey(crosstree, "Down", chevron, 180, {0, -110}, &crosstree->Down);
    PadKey(crosstree, "Left", chevron, 90, {-110, 0}, &crosstree->Left);
    PadKey(crosstree, "Right", chevron, -90, {110, 0}, &crosstree->Right);
    crosstree->Hide();

    GameObject* vertical = vk::ui::CreateWidget("SingleAxisCrossTree", root);
    Rect(vertical)->Place({1, 0}, {-40, 350}, {130, 300});
    auto* single = vertical->AddComponent<SingleAxisCrossTree>();
    PadKey(single, "Up", chevron, 0, {0, 80}, &single->Up);
    PadKey(single, "Down", chevron, 180, {0, -80}, &single->Down);
    single->Hide();
}

// A walking button the controller reads while a finger holds it.
template <class Hold>
void HoldButton(Transform* group, const char* name, const char* label, Vector2 position) {
    GameObject* go = DefaultControls::Button(group, name, label, {170, 110});
    Rect(go)->Place({1, 0}, position, {170, 110});
    // Nothing subscribes to onClick here; the Hold type alone gives each button its action.
    go->AddComponent<Hold>();
}

// Jump, crouch and run, in the up/down pad's place above the levers: the pad never shows in the walking view, but
// the levers do while the player stands at the console. The group starts hidden; the interface shows it in the
// walking view on touch devices.
void WalkingButtons(Transform* root, FlightUI* ui) {
    GameObject* group = vk::ui::CreateWidget("fpsButtons", root);
    Rect(group)->FillParent();
    Transform* g = group->transform();
    // Jump stands above Run, and Crouch to the left of Run. Steps of 130 up and 190 across leave
    // 20 units between buttons of 170 by 110.
    HoldButton<JumpButton>(g, "JumpButton", "Jump", {-40, 480});
    HoldButton<CrouchButton>(g, "CrouchButton", "Crouch", {-230, 350});
    HoldButton<RunButton>(g, "RunButton", "Run", {-40, 350});
    group->SetActive(false);
    ui->fpsButtons = group;
}

// The on-screen back key: the same step as Escape on the console monitor. Hidden until something shows it.
void Back(Transform* root, FlightUI* ui) {
    GameObject* back = DefaultControls::Button(root, "backButton", "Back", {200, 72});
    Rect(back)->Place({0, 0.5f}, {24, 0}, {200, 72});
    back->GetComponent<vk::Button>()->onClick.Subscribe([] {
        VORNAK* vessel = VORNAK::Instance();
        // A missing vessel and a missing monitor both end as a null pointer here, and the press
        // does nothing.
        if (VORNAKMonitor* monitor = vessel ? vessel->monitor.get() : nullptr) monitor->Back();
    });
    back->SetActive(false);
    ui->backButton = back;
}

// The icon layer under the interface: icons are placed by their bodies, taps on them choose a target.
void IconLayer(Transform* parent) {
    // Order 5 against the 10 of the FlightUI canvas keeps the icons behind the controls.
    GameObject* canvas = DefaultControls::Canvas("AstroHUD", 5);
    canvas->transform()->SetParent(parent, false);
    auto* overlay = canvas->AddComponent<AstroHUD>();
    overlay->canvas = canvas->GetComponent<vk::Canvas>();
    GameObject* icons = vk::ui::CreateWidget("astroIconsPanel", canvas->transform());
    Rect(icons)->FillParent();
    icons->AddComponent<IconClickRelay>();
    overlay->astroIconsPanel = icons;
    canvas->AddComponent<OrderIcons>();
}

}  // namespace

void BuildFlightUI(Transform* parent) {
    IconLayer(parent);
    GameObject* canvas = DefaultControls::Canvas("FlightUI", 10);
    canvas->transform()->SetParent(parent, false);
    Transform* root = canvas->transform();
    // The panel animates the scale of this full-screen holder, so the canvas itself keeps its size.
    GameObject* holder = vk::ui::CreateWidget("FlightUIPanel", root);
    Rect(holder)->FillParent();
    // Added before the group builders run, because they write their objects into it.
    auto* ui = holder->AddComponent<FlightUI>();
    Transform* h = holder->transform();
    TargetPanel(h);
    EnvironmentPanel(h, ui);
    Bars(h, ui);
    Levers(h, ui);
    BottomButtons(h, ui);
    WalkingButtons(h, ui);
    Back(h, ui);
    Pads(h);
}

// Uses the same Bar helper and gradients as the flight bars, so each store has the same colours in
// both places. Here both show at once, at 90 to 160 and 180 to 250 of the 300 units. The panel is
// returned as WindowAnimations, the type the console keeps its panels as.
WindowAnimations* BuildPelluxPanel(Transform* parent) {
    GameObject* go = DefaultControls::Panel(parent, "PelluxPanel", {760, 300});
    Rect(go)->Place({0.5f, 0.5f}, {0, 0}, {760, 300});
    const vk::UiTheme& theme = vk::UiTheme::current();
    Label(go->transform(), "Title", "Pellux energy", 38, {0.5f, 1}, {0, -20}, {700, 50}, TextAnchor::MiddleCenter,
          theme.text, true);
    auto* panel = go->AddComponent<PelluxPanel>();
    panel->mainPellux = Bar(go->transform(), "mainPellux", "Main store", {0.5f, 1}, {0, -90}, {680, 70}, Energy());
    panel->emergencyPellux =
        Bar(go->transform(), "emergencyPellux", "Emergency store", {0.5f, 1}, {0, -180}, {680, 70}, Reserve());
    return panel;
}

}  // namespace hud_content

// The first scene, "Preloader": the managers, the title screen with its panels, and the turning planet behind it.
#include <string>
#include "content/persistence/CompanionTemplates.h"
#include "content/persistence/ExtraContentCatalogue.h"
#include "content/persistence/TitleBackdrop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/DefaultControls.h"
#include "src/persistence/ExtraContent.h"
#include "src/persistence/GameScenes.h"
#include "src/persistence/MemoryManager.h"
#include "src/persistence/Preloader.h"
#include "src/persistence/SaveManager.h"
#include "src/persistence/TargetFrameRate.h"
#include "src/shared/WindowAnimations.h"
#include "src/universe/AstroCatalogue.h"

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Vector2;

constexpr const char* kWebsite = "https://vornak.example.org";
// Right-hand column of the title screen, where the three faces take turns.
constexpr Vector2 kColumnAnchor{0.73f, 0.46f};

// Turns a widget clockwise on unscaled time, so it keeps going while loading holds the game.
class Spin : public vk::Component {
public:
    // At 300 degrees a second one full turn takes 1.2 seconds; at 60 frames a second each step is
    // 5 degrees.
    float degreesPerSecond = 300;
    void Update() override {
        // The step is scaled by the frame's real duration, so the speed does not depend on the
        // frame rate. The minus sign gives the clockwise direction, since positive angles about z
        // turn counter-clockwise on screen.
        transform()->Rotate(vk::Vector3(0, 0, -degreesPerSecond * vk::Time::unscaledDeltaTime()));
    }
};

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// A button made by DefaultControls carries its caption on a child named "Text", so callers that
// restyle a caption pass that child here and not the button itself.
vk::Text* TextOf(GameObject* go) { return go->GetComponent<vk::Text>(); }

vk::Button* ButtonOf(GameObject* go) { return go->GetComponent<vk::Button>(); }

// The anchor is a fraction of the parent's rectangle, with y growing upwards, and the position is
// an offset from it: anchor {0.5, 1} with position {0, -62} sits 62 units below the middle of the
// parent's top edge. The returned object lets callers keep or hide the label.
GameObject* Label(vk::Transform* parent, const std::string& name, const std::string& text, float size,
                  Vector2 anchor, Vector2 position, Vector2 box, TextAnchor align, vk::Color color,
                  vk::FontStyle style = vk::FontStyle::Normal) {
    GameObject* go = DefaultControls::Label(parent, name, text, size, align);
    Rect(go)->Place(anchor, position, box);
    vk::Text* t = TextOf(go);
    t->color = color;
    t->fontStyle = style;
    return go;
}

// The two instance checks are separate, so each of those managers is made only when it is itself
// absent. The three objects after them have no such check and are made on every build of the
// scene.
void Managers() {
    // Kept from the first start: a return to this scene finds them alive.
    if (!SaveManager::Instance()) {
        // The star list and the default planet are assigned once AddComponent has returned, so
        // code that runs while the component is being added cannot rely on them yet.
        auto* saves = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        saves->starsList = AstroCatalogue::stars();
        saves->defaultPlanet = AstroCatalogue::defaultPlanet();
    }
    if (!ExtraContentManager::Instance()) {
        // The catalogue is copied into the object that extraContent already points to, so that
        // pointer has to be valid as soon as the component has been added.
        auto* content = GameObject::Create("ExtraContentManager")->AddComponent<ExtraContentManager>();
        *content->extraContent = AuthoredExtraContent();
    }
    GameObject::Create("GameScenes")->AddComponent<GameScenes>();
    GameObject::Create("MemoryManager")->AddComponent<MemoryManager>();
    GameObject::Create("TargetFrameRate")->AddComponent<TargetFrameRate>();
}

// The creation panel: the name field, its rule, the warning and the create button.
GameObject* CreationPanel(vk::Transform* canvas, Preloader* p) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // Of the three faces sharing the right-hand column, this is the one left active when built;
    // the save face and the loading line are switched off by their own builders.
    GameObject* panel = DefaultControls::Panel(canvas, "creationAssistant", {660, 500});
    Rect(panel)->Place(kColumnAnchor, {0, 0}, {660, 500});
    vk::Transform* t = panel->transform();
    Label(t, "Heading", "Name your ship", 44, {0.5f, 1}, {0, -62}, {580, 56}, TextAnchor::MiddleCenter, theme.text,
          vk::FontStyle::Bold);
    // This is display text only and enforces nothing. If the accepted length or characters change,
    // this sentence has to be changed by hand to match.
    Label(t, "Rule", "4 to 16 letters, digits, spaces, full stops or underscores", 23, {0.5f, 1}, {0, -114},
          {580, 34}, TextAnchor::MiddleCenter, theme.textDim);
    GameObject* field = DefaultControls::InputField(t, "inputShipName", "Ship name", {540, 76});
    Rect(field)->Place({0.5f, 1}, {0, -176}, {540, 76});
    GameObject* warning = Label(t, "nameWarning", "That name can't be used: keep to the rule above.", 24, {0.5f, 1},
                                {0, -264}, {580, 36}, TextAnchor::MiddleCenter, theme.warm);
    warning->SetActive(false);
    GameObject* create = DefaultControls::Button(t, "CreateButton", "Create ship", {360, 84});
    Rect(create)->Place({0.5f, 0}, {0, 62}, {360, 84});
    // The handler holds a plain pointer, so the Preloader must live as long as the button can be
    // clicked. The same goes for the other handlers built here.
    ButtonOf(create)->onClick.Subscribe([p] { p->CreateButton(); });
    // The builders hand their widgets to the Preloader through its fields. It has no pointer to
    // them until the builder gets this far, so nothing may use these fields earlier.
    p->creationAssistant = panel;
    p->inputShipName = field->GetComponent<vk::InputField>();
    p->nameWarning = warning;
    return panel;
}

// The save face: the ship's name, play, and the way to the delete confirmation.
GameObject* SavePanel(vk::Transform* canvas, Preloader* p, WindowAnimations* confirm) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* panel = DefaultControls::Panel(canvas, "playButton", {660, 470});
    Rect(panel)->Place(kColumnAnchor, {0, 0}, {660, 470});
    vk::Transform* t = panel->transform();
    Label(t, "Caption", "Your vessel is ready", 26, {0.5f, 1}, {0, -46}, {580, 36}, TextAnchor::MiddleCenter,
          theme.textDim);
    // The label starts with the bare prefix and no ship name. The Text component is what the
    // Preloader receives below, so that it can write the full line later.
    GameObject* name = Label(t, "vornakName", Preloader::kNameLabelPrefix, 38, {0.5f, 1}, {0, -92}, {600, 52},
                             TextAnchor::MiddleCenter, theme.text, vk::FontStyle::Bold);
    GameObject* play = DefaultControls::Button(t, "PlayButton", "PLAY", {440, 120});
    Rect(play)->Place({0.5f, 0.5f}, {0, -6}, {440, 120});
    TextOf(play->transform()->Find("Text")->gameObject())->fontSize = 52;
    ButtonOf(play)->onClick.Subscribe([p] { p->PlayButton(); });
    GameObject* ask = DefaultControls::Button(t, "Show", "Delete ship", {260, 62});
    Rect(ask)->Place({0.5f, 0}, {0, 44}, {260, 62});
    // This click deletes nothing: it opens the confirmation window, whose own Delete button calls
    // the Preloader.
    ButtonOf(ask)->onClick.Subscribe([confirm] { confirm->Show(); });
    p->playButton = panel;
    p->vornakName = TextOf(name);
    panel->SetActive(false);
    return panel;
}

GameObject* LoadingIndicator(vk::Transform* canvas, Preloader* p) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* loading = Label(canvas, "loadingText", "Boarding your ship...", 44, kColumnAnchor, {0, 0},
                                {660, 80}, TextAnchor::MiddleCenter, theme.accent, vk::FontStyle::Bold);
    // The spinner is a child of the loading text, so switching the text on or off does the same to
    // the ring.
    GameObject* spinner = DefaultControls::ImageWidget(loading->transform(), "Spinner",
                                                       vk::Sprite::Make(vk::Sprite::Shape::Ring), theme.accent, {64, 64});
    Rect(spinner)->Place({0.5f, 0}, {0, -56}, {64, 64});
    auto* ring = spinner->GetComponent<vk::Image>();
    ring->type = vk::Image::Type::Filled;
    ring->fillMethod = vk::Image::FillMethod::Radial360;
    // Seven tenths of the circle is drawn, an arc of 252 degrees with a gap of 108. Without the
    // gap a turning ring would look still.
    ring->fillAmount = 0.7f;
    spinner->AddComponent<Spin>();
    loading->SetActive(false);
    p->loadingText = loading;
    return loading;
}

// The notice of what went wrong, in the left column under the tagline: what happened, where a copy of
// the save is, and a button to put it away.
GameObject* NoticePanel(vk::Transform* canvas, Preloader* p) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* panel = DefaultControls::Panel(canvas, "noticePanel", {760, 260});
    Rect(panel)->Place({0, 1}, {110, -400}, {760, 260});
    vk::Transform* t = panel->transform();
    GameObject* mark = DefaultControls::ImageWidget(t, "Mark", nullptr, theme.warm, {8, 0});
    // An inset of 752 in a panel 760 wide leaves a bar 8 wide, running the panel's full height. If
    // the panel's width changes, this inset must change by the same amount.
    Rect(mark)->FillParent(0, 0, 752, 0);
    Label(t, "Heading", "Something went wrong", 30, {0, 1}, {40, -24}, {680, 40}, TextAnchor::MiddleLeft, theme.warm,
          vk::FontStyle::Bold);
    // The text starts empty and is aligned to the top, so a longer message grows downwards from
    // under the heading, within a box 110 high.
    GameObject* body = Label(t, "noticeText", "", 23, {0, 1}, {40, -76}, {680, 110}, TextAnchor::UpperLeft, theme.text);
    GameObject* ok = DefaultControls::Button(t, "DismissNotice", "OK", {160, 56});
    Rect(ok)->Place({1, 0}, {-36, 24}, {160, 56});
    ButtonOf(ok)->onClick.Subscribe([p] { p->DismissNotice(); });
    p->noticePanel = panel;
    p->noticeText = TextOf(body);
    panel->SetActive(false);
    return panel;
}

// The confirmation window, over a shade that dims the screen and keeps the pointer from what lies under it:
// delete for good, or keep the ship.
WindowAnimations* ConfirmDelete(vk::Transform* canvas, Preloader* p) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // The root spans the canvas and holds both shade and window. The animation component sits on
    // it, so showing or hiding acts on the two together.
    GameObject* root = vk::ui::CreateWidget("confirmDelete", canvas);
    Rect(root)->FillParent();
    // The zero size is only a placeholder, as FillParent stretches the shade right after. It is
    // created before the window so that the window draws on top of it.
    GameObject* shade = DefaultControls::ImageWidget(root->transform(), "Shade", nullptr, {0, 0, 0.02f, 0.62f}, {0, 0});
    Rect(shade)->FillParent();
    GameObject* window = DefaultControls::Panel(root->transform(), "Window", {760, 360});
    Rect(window)->Place({0.5f, 0.5f}, {0, 0}, {760, 360});
    vk::Transform* t = window->transform();
    Label(t, "Heading", "Delete this ship?", 44, {0.5f, 1}, {0, -56}, {680, 56}, TextAnchor::MiddleCenter,
          theme.text, vk::FontStyle::Bold);
    Label(t, "Body", "Its whole journey through space and time will be lost.", 26, {0.5f, 1}, {0, -124},
          {680, 40}, TextAnchor::MiddleCenter, theme.textDim);
    GameObject* yes = DefaultControls::Button(t, "Delete", "Delete", {280, 80});
    Rect(yes)->Place({0.5f, 0}, {-160, 60}, {280, 80});
    TextOf(yes->transform()->Find("Text")->gameObject())->color = theme.warm;
    GameObject* no = DefaultControls::Button(t, "Hide", "Keep it", {280, 80});
    Rect(no)->Place({0.5f, 0}, {160, 60}, {280, 80});
    auto* animations = root->AddComponent<WindowAnimations>();
    // Unlike the handler for keeping the ship, this one does not call Hide itself; the Preloader
    // is given the window through confirmDelete.
    ButtonOf(yes)->onClick.Subscribe([p] { p->Delete(); });
    ButtonOf(no)->onClick.Subscribe([animations] { animations->Hide(); });
    p->confirmDelete = animations;
    return animations;
}

// Siblings created later draw over earlier ones, so the order of the calls below decides what
// covers what.
void TitleScreen(Preloader* p) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* canvas = DefaultControls::Canvas("TitleCanvas");
    vk::Transform* c = canvas->transform();

    Label(c, "Title", "VORNAK", 150, {0, 1}, {110, -70}, {900, 170}, TextAnchor::MiddleLeft, theme.text,
          vk::FontStyle::Bold);
    Label(c, "Subtitle", "A journey through space and time", 40, {0, 1}, {118, -236}, {900, 56},
          TextAnchor::MiddleLeft, theme.accent);
    Label(c, "Tagline", "Fly a to-scale Solar System, then cross the time vortex to any place and any date.", 28,
          {0, 1}, {120, -300}, {640, 80}, TextAnchor::UpperLeft, theme.textDim);

    // Drawn in this order: the loading line lies under the save face, the creation panel over both.
    WindowAnimations* confirm = ConfirmDelete(c, p);
    LoadingIndicator(c, p);
    // The save face needs the confirmation window for its delete button, so that window is built
    // first even though it must draw last. Moving it to the last sibling at the end reconciles the
    // two.
    SavePanel(c, p, confirm);
    CreationPanel(c, p);
    NoticePanel(c, p);

    GameObject* link = DefaultControls::Button(c, "LoadUrl", "Website", {220, 64});
    Rect(link)->Place({0, 0}, {150, 70}, {220, 64});
    ButtonOf(link)->onClick.Subscribe([p] { p->LoadUrl(kWebsite); });
    GameObject* quit = DefaultControls::Button(c, "QuitApplication", "Quit", {220, 64});
    Rect(quit)->Place({1, 0}, {-150, 70}, {220, 64});
    ButtonOf(quit)->onClick.Subscribe([p] { p->QuitApplication(); });
    Label(c, "Version", "v0.1", 20, {1, 0}, {-150, 22}, {220, 28}, TextAnchor::MiddleCenter, theme.textDim);
    Label(c, "Credits", "Maps: the Earth from NASA Visible Earth; planets and moons from OpenUniverse (GPL)", 16,
          {1, 0}, {-520, 22}, {640, 28}, TextAnchor::MiddleCenter, theme.textDim);
    // The confirmation window draws over everything.
    confirm->transform()->SetAsLastSibling();
}

// The managers come first so that they exist by the time the Preloader is added. The Preloader in
// turn comes before the title screen, whose builders write into its fields and capture its pointer
// in their click handlers.
void BuildPreloader() {
    Managers();
    TitleBackdrop::Build();
    auto* preloader = GameObject::Create("Preloader")->AddComponent<Preloader>();
    using namespace companion_templates;
    // These are template names, not objects. Taking them from the shared constants keeps them
    // equal to the names templates are registered under, as kTwin is for the twin.
    preloader->localCamera = kLocalCamera;
    preloader->spaceCamera = kSpaceCamera;
    preloader->playerTemplate = kPlayer;
    preloader->twinTemplate = kTwin;
    preloader->vesselTemplate = kVessel;
    preloader->monitor = kMonitor;
    TitleScreen(preloader);
}

// The constructor runs during static initialisation and only registers the builder under index 0;
// nothing is built until the scene is loaded. Everything in this file has internal linkage, so no
// other code refers to it, and a linker may drop it if it is packed into a static library.
struct Registration {
    Registration() { vk::SceneManager::Register(GameScenes::kFirstScene, 0, BuildPreloader); }
} const kRegistration;

}  // namespace

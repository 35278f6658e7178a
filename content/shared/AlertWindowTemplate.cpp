// The "AlertWindow" template: a dimmed screen with a centred notice panel, its message and an OK button ("Hide").
#include "engine/core/Templates.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Localization.h"
#include "src/shared/AlertWindow.h"

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Vector2;

// Builds the notice's widget tree and registers the builder as the "AlertWindow" template, to be
// instantiated by name under a parent. Build lays out a screen-filling image and a centred panel
// with badge, heading, message and button, and adds the AlertWindow component last, once the text
// and image it is handed exist. The OK button then calls that component's Hide.
vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

GameObject* Build(vk::Transform* parent) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    // A null parent counts as having no canvas, so the alert then brings its own.
    const bool onCanvas = parent && parent->gameObject()->GetComponentInParent<vk::Canvas>();
    GameObject* root = vk::ui::CreateWidget("AlertWindow", parent);
    // Alone, the alert brings its own canvas, in front of every other.
    if (!onCanvas) {
        root->AddComponent<vk::Canvas>()->sortingOrder = 100;
        root->AddComponent<vk::GraphicRaycaster>();
    }
    Rect(root)->FillParent();
    auto* dim = root->AddComponent<vk::Image>();
    // Alpha starts at 0, so the image tints nothing as built; the component receives it below as
    // its background.
    dim->color = vk::Color(0.0f, 0.01f, 0.03f, 0.0f);

    GameObject* panel = DefaultControls::Panel(root->transform(), "Panel", {820, 440});
    Rect(panel)->Place({0.5f, 0.5f}, {0, 10}, {820, 440});
    vk::Transform* p = panel->transform();

    // A warm badge and the heading across the top.
    GameObject* badge =
        DefaultControls::ImageWidget(p, "Badge", vk::Sprite::Make(vk::Sprite::Shape::Circle), theme.warm, {64, 64});
    Rect(badge)->Place({0.5f, 1}, {0, -30}, {64, 64});
    auto* glow = badge->AddComponent<vk::Shadow>();
    glow->effectColor = theme.warm.WithAlpha(0.45f);
    // With no offset, the blurred shadow spreads evenly round the badge and reads as a glow.
    glow->effectDistance = {0, 0};
    glow->blur = 26;
    glow->spread = 2;
    GameObject* mark = DefaultControls::Label(badge->transform(), "Mark", "!", 44, TextAnchor::MiddleCenter);
    Rect(mark)->FillParent();
    mark->GetComponent<vk::Text>()->fontStyle = vk::FontStyle::Bold;
    mark->GetComponent<vk::Text>()->color = vk::Color(0.12f, 0.07f, 0.0f, 1);
    mark->GetComponent<vk::Text>()->horizontalOverflow = vk::HorizontalWrapMode::Overflow;

    GameObject* title = DefaultControls::Label(p, "Title", "Notice", 34, TextAnchor::MiddleCenter);
    Rect(title)->Place({0.5f, 1}, {0, -108}, {700, 44});
    title->GetComponent<vk::Text>()->fontStyle = vk::FontStyle::Bold;
    title->GetComponent<vk::Text>()->color = theme.warm;
    title->AddComponent<vk::LocalizedText>()->SetKey("alertTitle");

    GameObject* rule = DefaultControls::ImageWidget(p, "Rule", nullptr, theme.panelBorder.WithAlpha(0.35f), {640, 2});
    Rect(rule)->Place({0.5f, 1}, {0, -164}, {640, 2});

    GameObject* message = DefaultControls::Label(p, "Message", "", 30, TextAnchor::MiddleCenter);
    // The two large insets keep the text clear of the button below and of the heading and rule
    // above.
    Rect(message)->FillParent(48, 132, 48, 180);
    vk::Text* text = message->GetComponent<vk::Text>();
    text->lineSpacing = 1.2f;
    // A long message shrinks from size 30 down to 18 to fit the area left for it.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 18;
    text->resizeTextMaxSize = 30;

    GameObject* hide = DefaultControls::Button(p, "Hide", "OK", {260, 76});
    Rect(hide)->Place({0.5f, 0}, {0, 40}, {260, 76});
    // The lookup relies on the button's label being a child named "Text".
    hide->transform()->Find("Text")->gameObject()->AddComponent<vk::LocalizedText>()->SetKey("ok");

    auto* alert = root->AddComponent<AlertWindow>();
    alert->message = text;
    alert->background = dim;
    hide->GetComponent<vk::Button>()->onClick.Subscribe([alert] { alert->Hide(); });
    return root;
}

// Constructing this constant during static initialisation is what makes the template known by
// name.
const vk::TemplateRegistration kAlertWindow("AlertWindow", Build);

}  // namespace

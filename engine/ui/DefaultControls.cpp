// The default controls: widget trees wired up and styled with the theme.
#include "engine/ui/DefaultControls.h"

#include "engine/ui/RectTransform.h"

namespace vk {

// Builds ready-made widget trees: each factory creates a root object, sizes it, adds images,
// shadows and texts through small helpers, and then attaches the control component and points it
// at the parts it drives. Colours and sizes come from one shared theme, which is read while a
// control is being built; the values are copied into its components, so changing the theme affects
// controls made later. Each factory returns the root object, and its parts are reached through the
// control's fields or the child objects.
UiTheme& UiTheme::current() {
    static UiTheme t;
    return t;
}

namespace {

// The sprite may be null: the toggle and the slider pass none, with a clear colour, to get an
// invisible area for the pointer. The image is returned so that callers can wire it to a control.
Image* AddImage(GameObject* go, SpritePtr sprite, Color color) {
    auto* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

// Makes a new sprite on each call, so changing the gradient or border of one control leaves the
// others alone. The default border has no width.
std::shared_ptr<Sprite> Rounded(float radius, Color top, Color bottom, float border = 0,
                                Color borderColor = Color::clear()) {
    auto s = Sprite::Make(Sprite::Shape::RoundedRect, radius);
    s->gradientTop = top;
    s->gradientBottom = bottom;
    s->borderWidth = border;
    s->borderColor = borderColor;
    return s;
}

Shadow* AddShadow(GameObject* go, Color color, Vector2 offset, float blur, float spread = 0) {
    auto* s = go->AddComponent<Shadow>();
    s->effectColor = color;
    s->effectDistance = offset;
    s->blur = blur;
    s->spread = spread;
    return s;
}

Text* AddText(GameObject* go, const std::string& text, float size, TextAnchor alignment, Color color,
              bool bold = false) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    return t;
}

// Selectables brighten on hover and darken when pressed; their graphics carry the colour themselves.
ColorBlock Tints() {
    ColorBlock c;
    // Slightly below white on purpose: the highlight is full white, and a normal colour of white
    // would leave no room to brighten.
    c.normalColor = Color(0.88f, 0.9f, 0.94f, 1);
    c.highlightedColor = Color(1, 1, 1, 1);
    c.pressedColor = Color(0.66f, 0.7f, 0.78f, 1);
    // Copied from normalColor, so it must come after that is set. A control that stays selected
    // after a click then looks the same as an idle one.
    c.selectedColor = c.normalColor;
    c.disabledColor = Color(0.5f, 0.52f, 0.56f, 0.55f);
    c.fadeDuration = 0.08f;
    return c;
}

}  // namespace

SpritePtr DefaultControls::RoundedSprite(float radius) { return Sprite::Make(Sprite::Shape::RoundedRect, radius); }

GameObject* DefaultControls::Canvas(const std::string& name, int sortingOrder) {
    // The cast gives the null parent its type, so that overload resolution sees a Transform*.
    GameObject* go = ui::CreateWidget(name, static_cast<Transform*>(nullptr));
    // Inside this class the plain name means the factory method, so the component type needs its
    // namespace. The same holds for the button, toggle, slider and input field.
    auto* c = go->AddComponent<vk::Canvas>();
    c->sortingOrder = sortingOrder;
    // Placed on the same object as the canvas, where Raycast looks first.
    go->AddComponent<GraphicRaycaster>();
    return go;
}

GameObject* DefaultControls::Panel(Transform* parent, const std::string& name, Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    AddShadow(go, th.shadow, {0, -10}, 36, 4);
    // The colours are in the sprite's gradient, so the image is white and takes only the alpha of
    // the theme's panel colour.
    AddImage(go, Rounded(th.radius, th.panelTop, th.panelBottom, 2, th.panelBorder), Color(1, 1, 1, th.panel.a));
    return go;
}

GameObject* DefaultControls::Label(Transform* parent, const std::string& name, const std::string& text, float fontSize,
                                   TextAnchor alignment) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    // Zero or a negative size asks for the theme's font size.
    const float size = fontSize > 0 ? fontSize : th.fontSize;
    // The height follows the font, with room above and below the glyphs: size 30 gives a box 39
    // high. The width is a starting value that callers can change through the rect.
    ui::RectOf(go)->sizeDelta = {400, size * 1.3f};
    AddShadow(go, Color(0, 0, 0, 0.55f), {1.5f, -1.5f}, 0);
    AddText(go, text, size, alignment, th.text);
    return go;
}

GameObject* DefaultControls::ImageWidget(Transform* parent, const std::string& name, SpritePtr sprite, Color color,
                                         Vector2 size) {
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    AddImage(go, std::move(sprite), color);
    return go;
}

GameObject* DefaultControls::Button(Transform* parent, const std::string& name, const std::string& label,
                                    Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    AddShadow(go, th.accent.WithAlpha(0.28f), {0, -2}, 22, 2);
    // A radius of half the height makes the ends full half circles: a button 60 high gets a radius
    // of 30.
    Image* bg = AddImage(
        go, Rounded(size.y * 0.5f, Color(0.36f, 0.85f, 1.0f, 1), th.accentDark, 2, Color(0.75f, 0.95f, 1, 0.5f)),
        Color::white());
    auto* b = go->AddComponent<vk::Button>();
    // The tints act on the background, not on the caption, which is a separate child.
    b->targetGraphic = bg;
    b->colors = Tints();
    GameObject* text = ui::CreateWidget("Text", go->transform());
    // The caption follows the button's size, kept 12 units in from two opposite sides.
    ui::RectOf(text)->FillParent(12, 0, 12, 0);
    AddShadow(text, Color(0, 0.1f, 0.2f, 0.6f), {0, -2}, 0);
    Text* t = AddText(text, label, th.fontSize * 0.95f, TextAnchor::MiddleCenter, Color::white(), true);
    // A caption too long for the button runs on in one line instead of wrapping.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    return go;
}

GameObject* DefaultControls::Toggle(Transform* parent, const std::string& name, const std::string& label,
                                    Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    // The whole row takes the pointer, not only the box.
    Image* hit = AddImage(go, nullptr, Color::clear());
    (void)hit;
    // The box is sized from the row's height: a row 50 high gets a box of 39.
    const float box = size.y * 0.78f;
    GameObject* bgo = ui::CreateWidget("Background", go->transform());
    ui::RectOf(bgo)->Place({0, 0.5f}, {0, 0}, {box, box});
    Image* bg =
        AddImage(bgo, Rounded(box * 0.26f, Color(0.13f, 0.17f, 0.26f, 1), th.field, 2, th.accent.WithAlpha(0.7f)),
                 Color::white());
    GameObject* check = ui::CreateWidget("Checkmark", bgo->transform());
    // An inset of 14% on each side leaves the mark 72% of the box, about 28 units in a box of 39.
    ui::RectOf(check)->FillParent(box * 0.14f, box * 0.14f, box * 0.14f, box * 0.14f);
    auto checkSprite = Sprite::Make(Sprite::Shape::Check);
    checkSprite->thickness = 0.2f;
    AddShadow(check, th.accent.WithAlpha(0.6f), {0, 0}, 12, 0);
    Image* mark = AddImage(check, checkSprite, th.accent);
    // The mark lies over the box and would otherwise take the pointer itself.
    mark->raycastTarget = false;
    GameObject* lgo = ui::CreateWidget("Label", go->transform());
    // The text begins 16 units after the box: with a box of 39, its rectangle starts 55 units in.
    ui::RectOf(lgo)->FillParent(box + 16, 0, 0, 0);
    // A label is one line: too long, it runs past the box rather than breaking inside a word.
    AddText(lgo, label, th.fontSize * 0.9f, TextAnchor::MiddleLeft, th.text)->horizontalOverflow =
        HorizontalWrapMode::Overflow;
    // Attached last, when the box and the mark exist. The box is what gets tinted; the mark is the
    // graphic that stands for the on state.
    auto* t = go->AddComponent<vk::Toggle>();
    t->targetGraphic = bg;
    t->graphic = mark;
    t->colors = Tints();
    return go;
}

GameObject* DefaultControls::Slider(Transform* parent, const std::string& name, Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    // A slider 40 high has a knob of 36, which leaves 2 units free above and below.
    const float knob = size.y * 0.9f;
    // The track is 28% of the height but at least 8 units: 11.2 for a height of 40, and 8 rather
    // than 5.6 for a height of 20.
    const float track = std::max(8.0f, size.y * 0.28f);
    // An invisible strip so the whole height takes the pointer.
    Image* hit = AddImage(go, nullptr, Color::clear());
    (void)hit;
    GameObject* bgo = ui::CreateWidget("Background", go->transform());
    RectTransform* bgr = ui::RectOf(bgo);
    bgr->anchorMin = {0, 0.5f};
    bgr->anchorMax = {1, 0.5f};
    // The anchors span the full width at mid height, so a width delta of 0 means as wide as the
    // slider, while the height is the track itself.
    bgr->sizeDelta = {0, track};
    AddImage(bgo, Rounded(track * 0.5f, Color(0.05f, 0.07f, 0.12f, 1), th.track, 1.5f, Color(1, 1, 1, 0.08f)),
             Color::white());

    GameObject* area = ui::CreateWidget("Fill Area", go->transform());
    RectTransform* ar = ui::RectOf(area);
    ar->anchorMin = {0, 0.5f};
    ar->anchorMax = {1, 0.5f};
    // One knob narrower than the slider: with a width of 300 and a knob of 36 the area is 264
    // wide.
    ar->sizeDelta = {-knob, track};
    GameObject* fill = ui::CreateWidget("Fill", area->transform());
    RectTransform* fr = ui::RectOf(fill);
    // Gives back the width the area gave up. When the fill's anchors span the whole area it is 264
    // + 36 = 300 wide, and when they meet it is still one knob wide, so its end stays under the
    // handle.
    fr->sizeDelta = {knob, 0};
    AddShadow(fill, th.accent.WithAlpha(0.35f), {0, 0}, 14, 0);
    auto fillSprite = Rounded(track * 0.5f, Color(0.45f, 0.9f, 1, 1), th.accentDark);
    // The fill is decoration; the invisible strip on the root already takes the pointer over the
    // track.
    AddImage(fill, fillSprite, Color::white())->raycastTarget = false;

    GameObject* slide = ui::CreateWidget("Handle Slide Area", go->transform());
    // Half a knob is kept free at both ends, so that a handle centred on the end of its travel
    // stays within the slider. At 300 wide with a knob of 36 the centre moves between 18 and 282.
    ui::RectOf(slide)->FillParent(knob * 0.5f, 0, knob * 0.5f, 0);
    GameObject* handle = ui::CreateWidget("Handle", slide->transform());
    RectTransform* hr = ui::RectOf(handle);
    // The height is a difference from the parent, not a size. With anchors stretched over a slide
    // area 40 high, 36 - 40 = -4 gives a handle 36 high, as tall as it is wide.
    hr->sizeDelta = {knob, knob - size.y};
    AddShadow(handle, Color(0, 0, 0, 0.5f), {0, -3}, 10, 0);
    auto knobSprite = Sprite::Make(Sprite::Shape::Circle);
    knobSprite->gradientTop = Color(1, 1, 1, 1);
    knobSprite->gradientBottom = Color(0.72f, 0.8f, 0.9f, 1);
    knobSprite->borderWidth = 3;
    knobSprite->borderColor = th.accent;
    Image* knobImage = AddImage(handle, knobSprite, Color::white());

    auto* s = go->AddComponent<vk::Slider>();
    s->fillRect = fr;
    s->handleRect = hr;
    // Only the knob shows hover and press; the track and the fill keep their colours.
    s->targetGraphic = knobImage;
    s->colors = Tints();
    // Must follow the assignment of fillRect and handleRect, so that both are placed for the
    // starting value before the slider is first shown.
    s->UpdateVisuals();
    return go;
}

GameObject* DefaultControls::InputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                        Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    // The radius grows with the field but stops at 12: a height of 30 gives 9, a height of 60
    // gives 12 rather than 18.
    const float radius = std::min(12.0f, size.y * 0.3f);
    Image* bg = AddImage(go,
                         Rounded(radius, Color(0.03f, 0.05f, 0.09f, 0.95f), Color(0.06f, 0.09f, 0.15f, 0.95f), 2,
                                 th.accent.WithAlpha(0.35f)),
                         Color::white());
    GameObject* ph = ui::CreateWidget("Placeholder", go->transform());
    // The same insets, font size and alignment as the typed text below, so the hint sits where the
    // first characters will appear. Change both together.
    ui::RectOf(ph)->FillParent(20, 4, 20, 4);
    Text* pt = AddText(ph, placeholder, th.fontSize * 0.9f, TextAnchor::MiddleLeft, th.textDim.WithAlpha(0.6f));
    pt->horizontalOverflow = HorizontalWrapMode::Overflow;
    GameObject* tx = ui::CreateWidget("Text", go->transform());
    ui::RectOf(tx)->FillParent(20, 4, 20, 4);
    Text* t = AddText(tx, "", th.fontSize * 0.9f, TextAnchor::MiddleLeft, th.text);
    // Keeps a long entry on one line instead of breaking it inside the field.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // The field needs both texts: one shows what is typed, the other the hint. The tints go to the
    // background, which sits on the root.
    auto* f = go->AddComponent<vk::InputField>();
    f->targetGraphic = bg;
    f->textComponent = t;
    f->placeholder = pt;
    f->colors = Tints();
    f->caretColor = th.accent;
    f->focusColor = th.accent.WithAlpha(0.9f);
    return go;
}

GameObject* DefaultControls::ScrollView(Transform* parent, const std::string& name, Vector2 size) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    ui::RectOf(go)->sizeDelta = size;
    AddImage(go,
             Rounded(th.radius * 0.75f, Color(0.02f, 0.035f, 0.07f, 0.85f), Color(0.04f, 0.06f, 0.11f, 0.85f), 1.5f,
                     Color(1, 1, 1, 0.08f)),
             Color::white());
    GameObject* vp = ui::CreateWidget("Viewport", go->transform());
    ui::RectOf(vp)->FillParent(8, 8, 18, 8);
    // Clips the rows, and the pointer hits on them, to the viewport. The mask is not on the root,
    // so rows scrolled out vanish before they reach the frame.
    vp->AddComponent<RectMask2D>();
    GameObject* content = ui::CreateWidget("Content", vp->transform());
    RectTransform* cr = ui::RectOf(content);
    cr->anchorMin = {0, 1};
    cr->anchorMax = {1, 1};
    // With the anchors on the top edge and the pivot at the top, the content grows downwards as
    // rows are added and its first row stays in place.
    cr->pivot = {0.5f, 1};
    // Zero width delta means as wide as the viewport. The height starts at nothing and is left to
    // the fitter.
    cr->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->padding = {4, 4, 4, 4};
    // Spare height is not shared out among the rows, so a short list is not stretched.
    layout->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    // Only the height is fitted to the rows; the width comes from the anchors.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* sr = go->AddComponent<ScrollRect>();
    // The scroll view moves the content inside the viewport, so rows belong under the content
    // object. Children added to the root would neither scroll nor be clipped.
    sr->content = cr;
    sr->viewport = ui::RectOf(vp);
    sr->indicatorColor = th.accent.WithAlpha(0.6f);
    return go;
}

}  // namespace vk

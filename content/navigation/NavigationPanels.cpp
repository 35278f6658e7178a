// The coordinates, date and time, history and saved-places panels, and the rows of their lists.
#include "content/navigation/NavigationPanels.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/DefaultControls.h"
#include "src/navigation/AstroListItem.h"
#include "src/navigation/CoordinatesPanel.h"
#include "src/navigation/FavoritesPanel.h"
#include "src/navigation/HistoryPanel.h"
#include "src/navigation/LocationItem.h"
#include "src/navigation/LocationsScrollList.h"
#include "src/navigation/SetTimePanel.h"

namespace navigation_panels {

namespace {

using vk::DefaultControls;
using vk::GameObject;
using vk::TextAnchor;
using vk::Transform;
using vk::Vector2;

vk::RectTransform* Rect(GameObject* go) { return vk::ui::RectOf(go); }

// Stretches between two fractions of the parent, less margins in canvas units.
void Span(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, float left = 0, float bottom = 0, float right = 0,
          float top = 0) {
    vk::RectTransform* r = Rect(go);
    // The offsets below are distances from the anchors, so the anchors are set first.
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = {0.5f, 0.5f};
    r->SetOffsetMin({left, bottom});
    // The far offsets point inwards, hence the minus signs. When both anchors lie on the parent's
    // top edge, bottom and top are both measured from that edge: bottom -86 with top 26 gives a
    // strip from 26 to 86 units below it, 60 high.
    r->SetOffsetMax({-right, -top});
}

// For objects made by Label, which carry their Text themselves. The callers use the result without
// a check, so don't pass a widget that keeps its text in a child.
vk::Text* TextOf(GameObject* go) { return go->GetComponent<vk::Text>(); }

// Takes up the top 100 units of a panel: the title from 26 to 86 and the rule from 98 to 100. The
// panels start their content at 120 or lower, so a taller heading means moving those margins too.
GameObject* Heading(Transform* parent, const std::string& text) {
    GameObject* title = DefaultControls::Label(parent, "Title", text, 44, TextAnchor::MiddleLeft);
    Span(title, {0, 1}, {1, 1}, 40, -86, 40, 26);
    TextOf(title)->fontStyle = vk::FontStyle::Bold;
    TextOf(title)->color = vk::UiTheme::current().accent;
    GameObject* rule = DefaultControls::ImageWidget(parent, "Rule", nullptr,
                                                    vk::UiTheme::current().panelBorder.WithAlpha(0.35f), {0, 2});
    Span(rule, {0, 1}, {1, 1}, 40, -100, 40, 98);
    return title;
}

// The text may run past its box instead of wrapping, so a long caption over a narrow field stays
// on one line.
GameObject* Caption(Transform* parent, const std::string& name, const std::string& text, float size = 26) {
    GameObject* label = DefaultControls::Label(parent, name, text, size, TextAnchor::MiddleLeft);
    TextOf(label)->color = vk::UiTheme::current().textDim;
    TextOf(label)->horizontalOverflow = vk::HorizontalWrapMode::Overflow;
    return label;
}

// The panel's own rounded window, filling the host's rectangle.
GameObject* Window(Transform* parent, const std::string& name) {
    // The size given here is replaced by the stretch on the next line. The margins in the panels
    // are worked out for a parent of 1500 by 860, the size of the host's window.
    GameObject* root = DefaultControls::Panel(parent, name, {1500, 860});
    Rect(root)->FillParent();
    return root;
}

// A scroll view filling most of its column; rows stack from the top.
GameObject* List(Transform* parent, const std::string& name) {
    GameObject* view = DefaultControls::ScrollView(parent, name, {600, 600});
    // Depends on the names and the layout group that ScrollView builds: if the content moves to
    // another path, this lookup has to follow.
    auto* layout = view->transform()->Find("Viewport/Content")->gameObject()->GetComponent<vk::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->padding = {8, 8, 8, 8};
    return view;
}

// The object must carry a Button itself. The handlers bound in this file capture plain pointers to
// components on the button's own object or on one above it, so the component and the button belong
// to one hierarchy.
void Bind(GameObject* button, std::function<void()> fn) {
    button->GetComponent<vk::Button>()->onClick.Subscribe(std::move(fn));
}

// ---- Rows ----

// A row of a list: a rounded tinted strip of a fixed height that is one button.
GameObject* Row(Transform* parent, const std::string& name, float height) {
    GameObject* row = vk::ui::CreateWidget(name, parent);
    // The width is left at 0 and only the height counts here; the layout element below repeats it
    // for the list.
    Rect(row)->sizeDelta = {0, height};
    auto* bg = row->AddComponent<vk::Image>();
    bg->sprite = DefaultControls::RoundedSprite(12);
    bg->color = vk::Color(0.12f, 0.17f, 0.28f, 0.75f);
    row->AddComponent<vk::Button>()->targetGraphic = bg;
    auto* size = row->AddComponent<vk::LayoutElement>();
    size->preferredHeightValue = height;
    // With the minimum equal to the preferred height, a long list can't squeeze its rows to fit;
    // it grows and scrolls instead.
    size->minHeightValue = height;
    return row;
}

// A body: icon, name in capitals and, for bodies with a landing scene, a small landing mark. The first child
// carries everything, so that the row's margin moves it all.
GameObject* AstroRow(Transform* parent) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* row = Row(parent, kAstroRow, 62);

    GameObject* indent = vk::ui::CreateWidget("Indent", row->transform());

    Rect(indent)->FillParent(10, 0, 10, 0);
    GameObject* icon = DefaultControls::ImageWidget(indent->transform(), "image", nullptr, vk::Color::white(), {44, 44});
    Rect(icon)->Place({0, 0.5f}, {8, 0}, {44, 44});
    // The icon, the name, the landing mark and the outline all stay out of raycasts, so a tap
    // anywhere on the row lands on its background, the graphic of the row's button.
    icon->GetComponent<vk::Image>()->raycastTarget = false;
    GameObject* name = DefaultControls::Label(indent->transform(), "astroName", "", 28, TextAnchor::MiddleLeft);
    // Keeps 66 units free at the left for the icon and 70 at the right for the landing mark,
    // whether or not the body has one.
    Span(name, {0, 0}, {1, 1}, 66, 0, 70, 0);
    TextOf(name)->fontStyle = vk::FontStyle::Bold;
    TextOf(name)->raycastTarget = false;
    GameObject* surface = vk::ui::CreateWidget("surfaceIcon", indent->transform());
    Rect(surface)->Place({1, 0.5f}, {-34, 0}, {44, 36});
    auto mark = vk::Sprite::Make(vk::Sprite::Shape::Triangle);
    mark->gradientTop = theme.warm;
    mark->gradientBottom = vk::Color(0.8f, 0.42f, 0.1f, 1);
    auto* markImage = surface->AddComponent<vk::Image>();
    markImage->sprite = mark;
    markImage->raycastTarget = false;

    // The chosen body's row: an accent outline over the whole row (the first child stays the indented one).
    GameObject* highlight = vk::ui::CreateWidget("highlight", row->transform());
    vk::ui::RectOf(highlight)->FillParent();
    auto outline = vk::Sprite::Make(vk::Sprite::Shape::RoundedRect, 12);
    outline->gradientTop = theme.accent.WithAlpha(0.14f);
    outline->gradientBottom = theme.accent.WithAlpha(0.06f);
    outline->borderWidth = 2;
    outline->borderColor = theme.accent;
    auto* outlineImage = highlight->AddComponent<vk::Image>();
    outlineImage->sprite = outline;
    outlineImage->raycastTarget = false;
    // Starts hidden, so a fresh row doesn't look chosen.
    highlight->SetActive(false);

    // The item gets its widgets by pointer, not by name. Renaming a child is harmless to these
    // links, but a widget that is replaced must be assigned here again.
    auto* item = row->AddComponent<AstroListItem>();
    item->astroName = TextOf(name);
    item->image = icon->GetComponent<vk::Image>();
    item->surfaceIcon = surface;
    item->highlight = highlight;
    Bind(row, [item] { item->ButtonPressed(); });
    // The row is handed over inactive, so it stays out of sight until it is switched on, with its
    // name and icon filled in by then.
    row->SetActive(false);
    return row;
}

// A place: its one-line text (tapped to make it the destination) and a remove button at the right.
GameObject* PlaceRow(Transform* parent, const char* name, bool history) {
    // Serves both lists. The history flag changes nothing but the name and the handler of the
    // remove button; the row's own name comes from the caller.
    GameObject* row = Row(parent, name, 64);

    GameObject* info = DefaultControls::Label(row->transform(), "info", "", 25, TextAnchor::MiddleLeft);
    // The right margin of 190 holds the text back from the 160 wide remove button.
    Span(info, {0, 0}, {1, 1}, 22, 0, 190, 0);
    TextOf(info)->raycastTarget = false;
    TextOf(info)->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    // A long place first wraps and then shrinks, from size 25 down to 16, because the row's height
    // is fixed at 64.
    TextOf(info)->resizeTextForBestFit = true;
    TextOf(info)->resizeTextMinSize = 16;
    TextOf(info)->resizeTextMaxSize = 25;

    auto* item = row->AddComponent<LocationItem>();
    item->info = TextOf(info);
    GameObject* remove =
        DefaultControls::Button(row->transform(), history ? "RemoveFromHistory" : "RemoveFromSaved", "Remove", {160, 48});
    Rect(remove)->Place({1, 0.5f}, {-90, 0}, {160, 48});
    // The item isn't told which list it belongs to, so the choice is made here, once, when the row
    // is built. Swapping the flag would make the button remove from the wrong list.
    if (history)
        Bind(remove, [item] { item->RemoveFromHistory(); });
    else
        Bind(remove, [item] { item->RemoveFromSaved(); });
    // The remove button is a child lying over the row, so it takes its own taps; a tap elsewhere
    // on the row chooses the place.
    Bind(row, [item] { item->ItemClick(); });
    row->SetActive(false);
    return row;
}

// These objects register the builders under their names during static initialisation. The panels
// below refer to the rows by the same constants, so a name has to change in both places at once.
const vk::TemplateRegistration kAstroRowTemplate(kAstroRow, AstroRow);
// A template builder receives nothing but the parent, so the lambda supplies the row's name and
// the history flag.
const vk::TemplateRegistration kHistoryRowTemplate(kHistoryRow,
                                                   [](Transform* p) { return PlaceRow(p, kHistoryRow, true); });
const vk::TemplateRegistration kSavedRowTemplate(kSavedPlaceRow,
                                                 [](Transform* p) { return PlaceRow(p, kSavedPlaceRow, false); });

// ---- Fields ----

// A caption over a slider with its text field at the right.
SliderInputField* SliderField(Transform* parent, const std::string& name, const std::string& caption, float min,
                              float max, float top) {
    GameObject* root = vk::ui::CreateWidget(name, parent);
    // The field is a strip 110 high that starts top units below the parent's upper edge. The
    // coordinates panel stacks its three at 130, 255 and 380, which leaves 15 units between them:
    // the first ends at 240 and the next begins at 255.
    Span(root, {0, 1}, {1, 1}, 0, -(top + 110), 0, top);
    GameObject* label = Caption(root->transform(), "Caption", caption);
    Span(label, {0, 1}, {1, 1}, 0, -40, 0, 0);
    GameObject* sliderGo = DefaultControls::Slider(root->transform(), "slider", {400, 44});
    // Anchored to the bottom edge, so the top of -54 means 54 units above it: the slider runs from
    // 10 to 54, 44 high. The right margin of 250 makes room for the 220 wide text field and a gap
    // of 30.
    Span(sliderGo, {0, 0}, {1, 0}, 0, 10, 250, -54);
    auto* slider = sliderGo->GetComponent<vk::Slider>();
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    GameObject* fieldGo = DefaultControls::InputField(root->transform(), "inputField", "0", {220, 64});
    Rect(fieldGo)->anchorMin = {1, 0};
    Rect(fieldGo)->anchorMax = {1, 0};
    Rect(fieldGo)->pivot = {1, 0};
    Rect(fieldGo)->anchoredPosition = {0, 0};
    auto* field = root->AddComponent<SliderInputField>();
    // The range lives on the slider alone; this component is given the two widgets and no limits
    // of its own.
    field->slider = slider;
    field->inputField = fieldGo->GetComponent<vk::InputField>();
    return field;
}

// The altitude in kilometres between step buttons: coarse and fine steps down, the field, steps up, and the
// factors of ten.
NumberInputField* AltitudeField(Transform* parent, float top) {
    GameObject* root = vk::ui::CreateWidget("altitude", parent);
    // The same 110 unit strip as a slider field, so the two kinds can be stacked with one spacing.
    Span(root, {0, 1}, {1, 1}, 0, -(top + 110), 0, top);
    GameObject* label = Caption(root->transform(), "Caption", "Altitude (km)");
    Span(label, {0, 1}, {1, 1}, 0, -40, 0, 0);
    auto* field = root->AddComponent<NumberInputField>();
    // The running left edge of the row, which the lambda captures by reference and moves on, so
    // the order of the calls below is the order on screen. The buttons start at 0 and 100, the
    // field at 200, and the rest at 418, 518, 618 and 718. The row ends at 810, inside the
    // column's 820, so another button would not fit.
    float x = 0;
    auto step = [&](const std::string& name, const std::string& text, std::function<void()> fn) {
        GameObject* b = DefaultControls::Button(root->transform(), name, text, {92, 60});
        Rect(b)->anchorMin = Rect(b)->anchorMax = {0, 0};
        Rect(b)->pivot = {0, 0};
        // Raised by 2, so that a 60 high button is centred against the 64 high text field.
        Rect(b)->anchoredPosition = {x, 2};
        Bind(b, std::move(fn));
        // The button's width of 92 and a gap of 8.
        x += 100;
    };
    step("AddButton(-100)", "-100", [field] { field->AddButton(-100); });
    step("AddButton(-10)", "-10", [field] { field->AddButton(-10); });
    GameObject* fieldGo = DefaultControls::InputField(root->transform(), "inputField", "100", {210, 64});
    Rect(fieldGo)->anchorMin = Rect(fieldGo)->anchorMax = {0, 0};
    Rect(fieldGo)->pivot = {0, 0};
    Rect(fieldGo)->anchoredPosition = {x, 0};
    x += 218;
    step("AddButton(10)", "+10", [field] { field->AddButton(10); });
    step("AddButton(100)", "+100", [field] { field->AddButton(100); });
    // The two bytes are the UTF-8 division sign. The literal is split because a hex escape takes
    // in as many hex digits as follow, so the 1 and 0 would otherwise become part of it. The
    // multiplication sign below is split for the same reason.
    step("MultiplyButton(0.1)", "\xC3\xB7" "10", [field] { field->MultiplyButton(0.1f); });
    step("MultiplyButton(10)", "\xC3\x97" "10", [field] { field->MultiplyButton(10); });
    // The step buttons hold the component, not the text field, so it is enough that this is set
    // before the first press.
    field->inputField = fieldGo->GetComponent<vk::InputField>();
    return field;
}

}  // namespace

// Builds the list of bodies in the left 40 % of the window and the destination column in the rest,
// then hands the widgets to the CoordinatesPanel. The result is returned as its base class so that
// the panel builders share one signature; the host casts it back to fill the console menu.
WindowAnimations* BuildCoordinatesPanel(Transform* parent) {
    const vk::UiTheme& theme = vk::UiTheme::current();
    GameObject* root = Window(parent, "coordinates");
    Transform* p = root->transform();
    Heading(p, "Coordinates");

    GameObject* list = List(p, "astroList");
    // Of the window's 1500 units the list gets 600 less the margins of 36 and 12, so it is 552
    // wide.
    Span(list, {0, 0}, {0.4f, 1}, 36, 36, 12, 120);

    GameObject* column = vk::ui::CreateWidget("Destination", p);
    // 900 units less 40 on either side leave a column 820 wide, which the altitude row nearly
    // fills.
    Span(column, {0.4f, 0}, {1, 1}, 40, 36, 40, 120);
    Transform* c = column->transform();

    // The chosen body: its icon on a soft disc and its name.
    GameObject* badge = DefaultControls::ImageWidget(c, "Badge", vk::Sprite::Make(vk::Sprite::Shape::Ring),
                                                     theme.accent.WithAlpha(0.5f), {104, 104});
    Rect(badge)->Place({0, 1}, {0, 0}, {104, 104});
    GameObject* icon = DefaultControls::ImageWidget(c, "targetIcon", nullptr, vk::Color::white(), {80, 80});
    Rect(icon)->Place({0, 1}, {12, -12}, {80, 80});
    GameObject* name = DefaultControls::Label(c, "targetName", "", 44, TextAnchor::MiddleLeft);
    // The name begins at 130, past the 104 wide badge, and stops 250 short of the right edge,
    // where the 230 wide clear button sits.
    Span(name, {0, 1}, {1, 1}, 130, -104, 250, 0);
    TextOf(name)->fontStyle = vk::FontStyle::Bold;
    TextOf(name)->color = theme.warm;

    // The degree sign is written as its UTF-8 bytes. It needs no split literal, since the bracket
    // after it is not a hex digit.
    SliderInputField* latitude = SliderField(c, "latitude", "Latitude (\xC2\xB0)", -90, 90, 130);
    SliderInputField* longitude = SliderField(c, "longitude", "Longitude (\xC2\xB0)", -180, 180, 255);
    NumberInputField* altitude = AltitudeField(c, 380);

    GameObject* set = DefaultControls::Button(c, "SetCoords", "Set coordinates", {320, 76});
    Rect(set)->Place({0, 0}, {0, 30}, {320, 76});
    GameObject* surface = DefaultControls::Button(c, "surfaceButton", "Land on surface", {300, 76});
    Rect(surface)->Place({0, 0}, {340, 30}, {300, 76});
    GameObject* clear = DefaultControls::Button(c, "ClearTarget", "Clear target", {230, 64});
    Rect(clear)->Place({1, 1}, {0, -20}, {230, 64});

    auto blank = vk::Sprite::Make(vk::Sprite::Shape::Ring);
    blank->name = "No target";
    blank->thickness = 0.08f;
    blank->gradientTop = blank->gradientBottom = theme.textDim.WithAlpha(0.5f);

    auto* panel = root->AddComponent<CoordinatesPanel>();
    // The row is named, not built, here; the name is the one that kAstroRowTemplate registers.
    panel->template_ = vk::AssetReference(kAstroRow);
    panel->targetIcon = icon->GetComponent<vk::Image>();
    panel->targetName = TextOf(name);
    panel->latitude = latitude;
    panel->longitude = longitude;
    panel->altitude = altitude;
    panel->blankSprite = blank;
    panel->surfaceButton = surface;
    // The icon was made without a sprite, so it gets the empty ring now. The panel holds the same
    // sprite as blankSprite.
    panel->targetIcon->sprite = blank;
    // Landing isn't offered before a body is chosen, so the button starts hidden; the panel keeps
    // the object itself to switch it on.
    surface->SetActive(false);
    Bind(set, [panel] { panel->SetCoords(); });
    Bind(surface, [panel] { panel->SetSurface(); });
    Bind(clear, [panel] { panel->ClearTarget(); });
    return panel;
}

// Lays out the choice between real and custom time above two lines of number fields, then wires
// both to the SetTimePanel on the window's root.
WindowAnimations* BuildSetTimePanel(Transform* parent) {
    GameObject* root = Window(parent, "timeZone");
    Transform* p = root->transform();
    Heading(p, "Date and time");

    GameObject* modes = vk::ui::CreateWidget("Modes", p);
    Span(modes, {0, 1}, {1, 1}, 60, -200, 60, 120);
    auto* group = modes->AddComponent<vk::ToggleGroup>();
    GameObject* real = DefaultControls::Toggle(modes->transform(), "realTimeToggle", "Real time", {360, 60});
    Rect(real)->Place({0, 0.5f}, {0, 0}, {360, 60});
    GameObject* custom = DefaultControls::Toggle(modes->transform(), "customTimeToggle", "Custom date and time", {420, 60});
    Rect(custom)->Place({0, 0.5f}, {420, 0}, {420, 60});
    // In one group the toggles exclude each other: switching one on switches the other off.
    real->GetComponent<vk::Toggle>()->SetGroup(group);
    custom->GetComponent<vk::Toggle>()->SetGroup(group);

    // Two lines of fields, each with its caption over it: the date, then the time of day.
    struct FieldSpec {
        const char* name;
        const char* caption;
        float x, width;
        int line;
    };
    // The order matters, because the panel's members are filled by index below: entry 0 is the day
    // and entry 6 the millisecond. The numbers are the left edge, the width and the line, so the
    // year spans 320 to 520 on the first line.
    static constexpr FieldSpec kFields[] = {
        {"day", "Day", 0, 140, 0},       {"month", "Month", 160, 140, 0},   {"year", "Year", 320, 200, 0},
        {"hour", "Hour", 0, 140, 1},     {"minute", "Minute", 160, 140, 1}, {"second", "Second", 320, 140, 1},
        {"milisecond", "Millisecond", 480, 180, 1},
    };
    // One slot for each entry of the table; both must grow together, along with the assignments to
    // the panel.
    vk::InputField* fields[7] = {};
    GameObject* grid = vk::ui::CreateWidget("Fields", p);
    Span(grid, {0, 1}, {1, 1}, 60, -620, 60, 230);
    // One group over the fields lets them be dimmed or locked together, without touching each one.
    grid->AddComponent<vk::CanvasGroup>();
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const FieldSpec& f = kFields[i];
        // The first line starts at 0 and the second at 190. With the caption's 40 units and a gap
        // of 6, the second line's fields begin at 236 and end at 308, above the note at 380.
        const float top = f.line * 190.0f;
        GameObject* caption = Caption(grid->transform(), std::string(f.name) + "Caption", f.caption);
        Rect(caption)->anchorMin = Rect(caption)->anchorMax = {0, 1};
        Rect(caption)->pivot = {0, 1};
        Rect(caption)->anchoredPosition = {f.x, -top};
        Rect(caption)->sizeDelta = {f.width, 40};
        GameObject* field = DefaultControls::InputField(grid->transform(), f.name, "", {f.width, 72});
        Rect(field)->anchorMin = Rect(field)->anchorMax = {0, 1};
        Rect(field)->pivot = {0, 1};
        Rect(field)->anchoredPosition = {f.x, -top - 46};
        fields[i] = field->GetComponent<vk::InputField>();
        // This limits what can be typed to whole numbers; it does not set a range for a day or an
        // hour.
        fields[i]->contentType = vk::InputField::ContentType::IntegerNumber;
    }
    GameObject* zone = Caption(grid->transform(), "LocalTimeNote", "Dates are in your device's local time.", 24);
    Rect(zone)->anchorMin = Rect(zone)->anchorMax = {0, 1};
    Rect(zone)->pivot = {0, 1};
    Rect(zone)->anchoredPosition = {0, -380};
    Rect(zone)->sizeDelta = {900, 36};

    GameObject* set = DefaultControls::Button(p, "setButton", "Set date", {280, 72});
    Rect(set)->Place({1, 0}, {-200, 60}, {280, 72});

    auto* panel = root->AddComponent<SetTimePanel>();
    panel->day = fields[0];
    panel->month = fields[1];
    panel->year = fields[2];
    panel->hour = fields[3];
    panel->minute = fields[4];
    panel->second = fields[5];
    panel->milisecond = fields[6];
    panel->setButton = set->GetComponent<vk::Button>();
    panel->realTimeToggle = real->GetComponent<vk::Toggle>();
    panel->customTimeToggle = custom->GetComponent<vk::Toggle>();
    Bind(set, [panel] { panel->SetDateTime(); });
    // The change event comes for switching off as well as on, so one tap can call both handlers.
    // The event's own value is ignored and the toggle is passed on, from which its state can be
    // read.
    panel->realTimeToggle->onValueChanged.Subscribe([panel](bool) { panel->UseRealTime(panel->realTimeToggle.get()); });
    panel->customTimeToggle->onValueChanged.Subscribe(
        [panel](bool) { panel->UseCustomTime(panel->customTimeToggle.get()); });
    return panel;
}

namespace {

// A list of places over the panel, with the text shown while it is empty in its middle.
GameObject* PlacesList(Transform* p, const std::string& name, const char* row, const std::string& emptyText,
                       float bottom, GameObject*& empty) {
    // Returns the list and hands back the label through the empty parameter. The bottom margin
    // applies to both, so the text stays centred on the list at whatever height the caller leaves
    // free below.
    GameObject* list = List(p, name);
    Span(list, {0, 0}, {1, 1}, 36, bottom, 36, 120);
    auto* rows = list->AddComponent<LocationsScrollList>();
    rows->template_ = vk::AssetReference(row);
    rows->index = 0;
    // Made after the list, so it is drawn over it; with raycasts off it doesn't block taps or
    // drags meant for the list beneath.
    empty = DefaultControls::Label(p, "emptyListText", emptyText, 30, TextAnchor::MiddleCenter);
    Span(empty, {0, 0}, {1, 1}, 80, bottom, 80, 120);
    TextOf(empty)->color = vk::UiTheme::current().textDim;
    TextOf(empty)->raycastTarget = false;
    return list;
}

}  // namespace

// The list runs down to 36 units above the window's edge, as this panel has no button below it.
// The label starts out visible, and the panel holds it to hide it once there are rows.
WindowAnimations* BuildHistoryPanel(Transform* parent) {
    GameObject* root = Window(parent, "history");
    Heading(root->transform(), "History");
    GameObject* empty = nullptr;
    GameObject* list = PlacesList(root->transform(), "historyListBox", kHistoryRow,
                                  "No places left behind yet.\nEvery place you travel from is listed here.", 36, empty);
    auto* panel = root->AddComponent<HistoryPanel>();
    panel->historyListBox = list->GetComponent<LocationsScrollList>();
    panel->emptyListText = empty;
    return panel;
}

WindowAnimations* BuildFavoritesPanel(Transform* parent) {
    GameObject* root = Window(parent, "saves");
    Heading(root->transform(), "Saved places");
    GameObject* empty = nullptr;
    // The bottom margin of 130, against 36 in the history, keeps the list clear of the 72 high
    // save button beneath it.
    GameObject* list = PlacesList(root->transform(), "savedListBox", kSavedPlaceRow,
                                  "No saved places yet.\nSave the place where you are to come back to it.", 130, empty);
    GameObject* save = DefaultControls::Button(root->transform(), "SaveLocation", "Save this place", {320, 72});
    Rect(save)->Place({1, 0}, {-196, 52}, {320, 72});
    auto* panel = root->AddComponent<FavoritesPanel>();
    panel->savedListBox = list->GetComponent<LocationsScrollList>();
    panel->emptyListText = empty;
    // The panel is created after the button, so the binding comes last, when there is a component
    // to capture.
    Bind(save, [panel] { panel->SaveLocation(); });
    return panel;
}

}  // namespace navigation_panels

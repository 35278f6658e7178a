// The demonstration canvas: a flight console, a planet monitor with a gauge, a history list and read-outs.
#include "engine/ui/UiDemo.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Noise.h"
#include "engine/render/Texture.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"

namespace vk {

namespace {

RectTransform* R(GameObject* go) { return ui::RectOf(go); }

// Minimum and preferred height are set to the same number, so a layout group has no reason to
// squeeze the row below it. An existing element is reused rather than doubled. The element is
// returned so callers can chain to its gameObject().
LayoutElement* Height(GameObject* go, float h) {
    auto* e = go->GetComponent<LayoutElement>();
    if (!e) e = go->AddComponent<LayoutElement>();
    e->preferredHeightValue = h;
    e->minHeightValue = h;
    return e;
}

Text* TextOf(GameObject* go) { return go->GetComponent<Text>(); }

GameObject* Label(Transform* parent, const std::string& name, const std::string& text, float size, TextAnchor align,
                  Color color, bool bold = false) {
    GameObject* go = DefaultControls::Label(parent, name, text, size, align);
    Text* t = TextOf(go);
    t->color = color;
    // When bold is false the style is left as DefaultControls::Label set it, not forced back to
    // normal.
    if (bold) t->fontStyle = FontStyle::Bold;
    return go;
}

// A planet lit from the upper left, with cloud bands and a thin atmosphere, on a transparent square.
std::shared_ptr<Texture2D> PlanetTexture(int size) {
    auto tex = std::make_shared<Texture2D>(size, size, false);
    tex->name = "DemoPlanet";
    const float lx = -0.55f, ly = 0.45f, lz = 0.7f;
    // The light direction is not of unit length, so the dot product below is divided by this.
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half pixel samples pixel centres, which keeps the disc symmetric: at size 256
            // the first column is about -0.996 and the last about 0.996.
            const float nx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float ny = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r2 = nx * nx + ny * ny;
            // The disc stops short of the square's edge, leaving the outer 0.08 for the glow.
            const float body = 0.92f;
            const float rr = std::sqrt(r2);
            Color c = Color::clear();
            if (rr < body) {
                const float sx = nx / body, sy = ny / body;
                // Height of the sphere above the image plane: 1 at the centre, 0 at the rim. The
                // floor at 0 keeps a rounding error near the rim from reaching the square root as
                // a negative number.
                const float sz = std::sqrt(std::max(0.0f, 1 - sx * sx - sy * sy));
                // Noise sampled on the sphere itself, so continents do not stretch towards the edge.
                const Vector3 n{sx * 1.7f, sy * 1.7f, sz * 1.7f};
                const float land = Noise::Fbm(n + Vector3{3.1f, 0.7f, 5.3f}, 5, 7);
                // The vertical coordinate is scaled twice as much as the others, so the clouds
                // change faster from north to south and draw out into bands.
                const float cloud = Noise::Fbm(Vector3{n.x * 1.6f, n.y * 3.2f, n.z * 1.6f}, 4, 11);
                Color base;
                // Below 0.5 is sea, going from deep to shallow blue as it nears the coast. Above
                // it is land, from green to brown; the factor of 1.6 brings the full brown at a
                // noise value of about 0.81 rather than at 1.
                if (land < 0.5f) {
                    base = Color::Lerp(Color(0.02f, 0.08f, 0.26f, 1), Color(0.05f, 0.26f, 0.5f, 1), land / 0.5f);
                } else {
                    const float h = (land - 0.5f) / 0.5f;
                    base = Color::Lerp(Color(0.2f, 0.42f, 0.18f, 1), Color(0.58f, 0.48f, 0.3f, 1), h * 1.6f);
                }
                // With land at 0.5 the ice starts at a height of 0.78 and is full at 0.905. The
                // noise shifts that line, so the cap has a ragged edge: land at 0.7 lets it start
                // at 0.72.
                const float polar = Mathf::Clamp01((std::fabs(sy) - 0.78f + (land - 0.5f) * 0.3f) * 8.0f);
                base = Color::Lerp(base, Color(0.92f, 0.95f, 0.98f, 1), polar);
                // Clouds are blended after the ice, so they also cover the poles. They appear
                // above 0.55, are thickest from about 0.88, and hide at most 85 percent of the
                // ground.
                base = Color::Lerp(base, Color(0.96f, 0.97f, 1, 1), Mathf::Clamp01((cloud - 0.55f) * 3.0f) * 0.85f);
                const float lambert = std::max(0.0f, (sx * lx + sy * ly + sz * lz) / ll);
                // The unlit side keeps 4 percent of its colour instead of going fully black.
                const float light = 0.04f + 0.96f * lambert;
                c = Color(base.r * light, base.g * light, base.b * light, 1);
                // Limb: a soft blue haze where the atmosphere is seen edge-on.
                const float limb = std::pow(1 - sz, 3.0f) * (0.25f + 0.75f * lambert);
                c = Color::Lerp(c, Color(0.45f, 0.75f, 1, 1), limb * 0.85f);
                // Anti-aliased edge.
                const float edge = Mathf::Clamp01((body - rr) * static_cast<float>(size) * 0.5f);
                c.a = edge;
            } else {
                // The atmosphere's glow beyond the disc.
                const float t = Mathf::Clamp01(1 - (rr - body) / (1 - body));
                // Brightens the glow towards the upper left, the side the light comes from.
                const float dir = Mathf::Clamp01(0.4f + (-nx * 0.55f + ny * 0.45f));
                c = Color(0.35f, 0.7f, 1, t * t * 0.55f * dir);
            }
            tex->SetPixel(x, y, c);
        }
    }
    tex->Apply();
    return tex;
}

// A bar of energy: a dark track with a gradient fill cut by fillAmount.
GameObject* Bar(Transform* parent, const std::string& name, float amount, Color top, Color bottom) {
    const UiTheme& th = UiTheme::current();
    GameObject* go = ui::CreateWidget(name, parent);
    auto track = Sprite::Make(Sprite::Shape::RoundedRect, 9);
    track->gradientTop = Color(0.03f, 0.05f, 0.09f, 1);
    track->gradientBottom = th.track;
    track->borderWidth = 1.5f;
    track->borderColor = Color(1, 1, 1, 0.08f);
    go->AddComponent<Image>()->sprite = track;
    GameObject* fill = ui::CreateWidget("Fill", go->transform());
    // The inset of 3 on each side leaves the track visible as a frame around the fill.
    R(fill)->FillParent(3, 3, 3, 3);
    auto fs = Sprite::Make(Sprite::Shape::RoundedRect, 7);
    fs->gradientTop = top;
    fs->gradientBottom = bottom;
    auto* img = fill->AddComponent<Image>();
    img->sprite = fs;
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = amount;
    auto* glow = fill->AddComponent<Shadow>();
    glow->effectColor = top.WithAlpha(0.3f);
    // With no offset the blurred shadow spreads evenly around the fill and reads as a glow rather
    // than as depth.
    glow->effectDistance = {0, 0};
    glow->blur = 12;
    return go;
}

// Sets no height of its own; callers wrap the result in Height. Children are expanded in both
// directions by default, which the mode row switches off for the width.
GameObject* Row(Transform* parent, const std::string& name) {
    GameObject* go = ui::CreateWidget(name, parent);
    auto* h = go->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 16;
    h->childForceExpandHeight = true;
    h->childForceExpandWidth = true;
    return go;
}

void Backdrop(Transform* canvas) {
    GameObject* sky = ui::CreateWidget("Backdrop", canvas);
    R(sky)->FillParent();
    auto s = Sprite::Make(Sprite::Shape::Rectangle);
    s->gradientTop = Color(0.035f, 0.06f, 0.14f, 1);
    s->gradientBottom = Color(0.005f, 0.008f, 0.025f, 1);
    auto* img = sky->AddComponent<Image>();
    img->sprite = s;
    // The sky covers the whole canvas, so it must not take pointer hits. The nebula and the stars
    // opt out for the same reason.
    img->raycastTarget = false;
    // A faint nebula behind the monitor.
    GameObject* neb = ui::CreateWidget("Nebula", sky->transform());
    R(neb)->Place({0.55f, 0.6f}, {0, 0}, {900, 600});
    auto* n = neb->AddComponent<Shadow>();
    n->effectColor = Color(0.3f, 0.25f, 0.75f, 0.18f);
    n->effectDistance = {0, 0};
    n->blur = 420;
    auto* ni = neb->AddComponent<Image>();
    ni->sprite = Sprite::Make(Sprite::Shape::RoundedRect, 300);
    // The image itself is clear; what is meant to be seen is its widely blurred shadow.
    ni->color = Color::clear();
    ni->raycastTarget = false;
    // Stars, scattered by a small fixed generator so every run looks the same.
    unsigned seed = 12345;
    auto rnd = [&] {
        // Unsigned arithmetic wraps by definition, so overflow is part of the sequence. The lowest
        // 8 bits are dropped because they repeat soonest in a generator of this kind, and the next
        // 16 are scaled to 0 to 1, both ends included.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    auto dot = Sprite::Make(Sprite::Shape::Circle);
    // Each star draws seven numbers: two for size, two for position, one for brightness and two
    // for tint. Adding or removing a draw changes every star after it.
    for (int i = 0; i < 90; ++i) {
        GameObject* star = ui::CreateWidget("Star", sky->transform());
        // Multiplying two draws favours small stars: sizes run from 1.5 to 5.5, but two middling
        // draws of 0.5 give just 2.5.
        const float size = 1.5f + rnd() * rnd() * 4.0f;
        // The position is a pair of anchors, so the stars spread over the whole sky at any canvas
        // size. Braces guarantee that x is drawn before y.
        R(star)->Place({rnd(), rnd()}, {0, 0}, {size, size});
        auto* si = star->AddComponent<Image>();
        si->sprite = dot;
        const float b = 0.35f + rnd() * 0.65f;
        // Blue stays at 1 while red and green may drop a little, so the stars range from white to
        // pale blue. The brightness goes into alpha.
        si->color = Color(0.8f + 0.2f * rnd(), 0.85f + 0.15f * rnd(), 1, b);
        si->raycastTarget = false;
    }
}

void TitleBar(Transform* canvas) {
    const UiTheme& th = UiTheme::current();
    GameObject* title = Label(canvas, "Title", "VORNAK", 72, TextAnchor::MiddleLeft, th.text, true);
    // Anchor and pivot are both the top left corner, so the title's own corner lies 64 units in
    // and 42 down from the canvas's.
    R(title)->Place({0, 1}, {64, -42}, {600, 84});
    R(title)->pivot = {0, 1};
    auto* glow = title->AddComponent<Shadow>();
    glow->effectColor = th.accentDark.WithAlpha(0.8f);
    glow->effectDistance = {0, -4};
    GameObject* sub =
        Label(canvas, "Subtitle", "INTERFACE TOOLKIT  \xC2\xB7  ALL WIDGETS", 24, TextAnchor::MiddleLeft, th.accent);
    R(sub)->Place({0, 1}, {68, -126}, {700, 32});
    R(sub)->pivot = {0, 1};

    // Status chips at the top right.
    const char* chips[] = {"\xE2\x97\x8F  SYSTEMS ONLINE", "UTC 14:05:32", "STARDATE 2187.03"};
    // The chips are laid from the right edge inwards, which is why the loop counts down: x is the
    // right edge of the next chip. It goes from -64 to -318 and then -572, each step being a
    // chip's width of 240 plus a gap of 14. The widest chip, at index 0, comes last and ends at
    // -862.
    float x = -64;
    for (int i = 2; i >= 0; --i) {
        const float w = i == 0 ? 290.0f : 240.0f;
        GameObject* chip = ui::CreateWidget("Chip", canvas);
        R(chip)->Place({1, 1}, {x, -52}, {w, 52});
        R(chip)->pivot = {1, 1};
        auto cs = Sprite::Make(Sprite::Shape::RoundedRect, 26);
        cs->gradientTop = Color(0.1f, 0.15f, 0.26f, 0.9f);
        cs->gradientBottom = Color(0.05f, 0.08f, 0.15f, 0.9f);
        cs->borderWidth = 1.5f;
        cs->borderColor = (i == 0 ? Color(0.3f, 1, 0.6f, 0.6f) : th.panelBorder);
        chip->AddComponent<Image>()->sprite = cs;
        GameObject* t = Label(chip->transform(), "Text", chips[i], 21, TextAnchor::MiddleCenter,
                              i == 0 ? Color(0.45f, 1, 0.7f, 1) : th.textDim, i == 0);
        R(t)->FillParent();
        x -= w + 14;
    }
}

void FlightPanel(Transform* canvas) {
    const UiTheme& th = UiTheme::current();
    GameObject* panel = DefaultControls::Panel(canvas, "FlightPanel", {560, 800});
    R(panel)->Place({0, 0.5f}, {64, -30}, {560, 800});
    R(panel)->pivot = {0, 0.5f};
    auto* v = panel->AddComponent<VerticalLayoutGroup>();
    // The visible rows nearly fill the panel: their heights add up to 524, the 12 gaps of 16 to
    // 192 and the vertical padding to 60, so 776 of 800 units are used. Activating the collapsed
    // row would add 46 and overflow it.
    v->padding = {34, 34, 30, 30};
    v->spacing = 16;
    // Rows keep the heights given through Height instead of sharing out the space left over.
    v->childForceExpandHeight = false;
    Transform* p = panel->transform();

    Height(Label(p, "Header", "FLIGHT CONTROL", 30, TextAnchor::MiddleLeft, th.accent, true), 40);
    Height(Label(p, "Hint", "Launch when the vortex is aligned.", 22, TextAnchor::MiddleLeft, th.textDim), 28);

    GameObject* buttons = Height(Row(p, "Buttons"), 72)->gameObject();
    DefaultControls::Button(buttons->transform(), "Launch", "LAUNCH");
    GameObject* abort = DefaultControls::Button(buttons->transform(), "Abort", "ABORT");
    // Switched off so that the disabled colours are on show too.
    abort->GetComponent<Button>()->SetInteractable(false);

    Height(Label(p, "ModeLabel", "Flight mode", 22, TextAnchor::LowerLeft, th.textDim), 30);
    GameObject* modes = Height(Row(p, "Modes"), 52)->gameObject();
    modes->GetComponent<HorizontalLayoutGroup>()->spacing = 6;
    auto* group = modes->AddComponent<ToggleGroup>();
    const char* names[] = {"Standard", "Fast", "Emergency"};
    modes->GetComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    // Sized to fit their labels: 476 in total, plus two gaps of 6, makes 488 of the 492 units
    // between the paddings.
    const float widths[] = {166, 118, 192};
    for (int i = 0; i < 3; ++i) {
        GameObject* t = DefaultControls::Toggle(modes->transform(), names[i], names[i], {widths[i], 52});
        t->AddComponent<LayoutElement>()->preferredWidthValue = widths[i];
        auto* tg = t->GetComponent<Toggle>();
        // The state is set before the toggle joins the group, and the order matters because a
        // toggle starts on. If it joined first, each newcomer would turn off the one before it,
        // and the group would then refuse to switch off the last, leaving "Emergency" lit instead
        // of "Fast".
        tg->SetIsOnWithoutNotify(i == 1);
        tg->SetGroup(group);
    }
    GameObject* lights = Height(DefaultControls::Toggle(p, "Lights", "Exterior lights"), 52)->gameObject();
    // This toggle belongs to no group, so it may be off with nothing else taking its place.
    lights->GetComponent<Toggle>()->SetIsOnWithoutNotify(false);

    GameObject* throttleRow = Height(Row(p, "ThrottleRow"), 30)->gameObject();
    Label(throttleRow->transform(), "Label", "Throttle", 22, TextAnchor::LowerLeft, th.textDim);
    GameObject* value = Label(throttleRow->transform(), "Value", "62%", 26, TextAnchor::LowerRight, th.text, true);
    GameObject* slider = Height(DefaultControls::Slider(p, "Throttle"), 44)->gameObject();
    auto* s = slider->GetComponent<Slider>();
    Text* valueText = TextOf(value);
    // The callback holds a plain pointer to the label, so the label must last as long as the
    // slider can raise the event. Rounding, not truncation, picks the percentage: 0.625 shows as
    // 63%.
    s->onValueChanged.Subscribe([valueText](float level) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(level * 100)));
        valueText->text = buf;
    });
    // Set after subscribing, so the read-out is written by the same callback that later changes
    // use.
    s->SetValue(0.62f);

    Height(Label(p, "NameLabel", "Ship name", 22, TextAnchor::LowerLeft, th.textDim), 30);
    GameObject* name = Height(DefaultControls::InputField(p, "ShipName", "Name your ship"), 68)->gameObject();
    name->GetComponent<InputField>()->SetTextWithoutNotify("Nebula Runner");
    // A collapsed row: inactive, it takes no room between its neighbours.
    Height(Label(p, "Collapsed", "(hidden)", 22, TextAnchor::MiddleLeft, th.warm), 30)->gameObject()->SetActive(false);

    GameObject* energyRow = Height(Row(p, "EnergyRow"), 30)->gameObject();
    Label(energyRow->transform(), "Label", "Pellux energy", 22, TextAnchor::LowerLeft, th.textDim);
    Label(energyRow->transform(), "Value", "7 000 / 10 000", 22, TextAnchor::LowerRight, th.text);
    // The bar is not tied to the figures above it: 0.7 matches 7 000 of 10 000 by hand, so change
    // both together.
    Height(Bar(p, "Energy", 0.7f, Color(0.5f, 1, 0.75f, 1), Color(0.05f, 0.6f, 0.55f, 1)), 24);
    Height(Bar(p, "Emergency", 0.28f, Color(1, 0.78f, 0.35f, 1), Color(0.85f, 0.35f, 0.08f, 1)), 24);
}

// The gauge is built in layers around one centre: a faint full ring, a bright ring of the same
// size cut to the current amount, and the planet inside them. At 380 against 440 the planet's
// square leaves 30 units on each side for the ring.
void Monitor(Transform* canvas) {
    const UiTheme& th = UiTheme::current();
    GameObject* mon = DefaultControls::Panel(canvas, "Monitor", {620, 500});
    R(mon)->Place({0.5f, 0.5f}, {-20, 110}, {620, 500});
    Transform* m = mon->transform();

    GameObject* ring = DefaultControls::ImageWidget(m, "GaugeTrack", Sprite::Make(Sprite::Shape::Ring),
                                                    Color(1, 1, 1, 0.07f), {440, 440});
    R(ring)->anchoredPosition = {0, 0};
    // The track is decoration, so it lets pointer hits through.
    ring->GetComponent<Image>()->raycastTarget = false;
    auto gaugeSprite = Sprite::Make(Sprite::Shape::Ring);
    gaugeSprite->thickness = 0.03f;
    GameObject* gauge = DefaultControls::ImageWidget(m, "Gauge", gaugeSprite, th.accent, {440, 440});
    R(gauge)->anchoredPosition = {0, 0};
    auto* gi = gauge->GetComponent<Image>();
    gi->type = Image::Type::Filled;
    gi->fillMethod = Image::FillMethod::Radial360;
    gi->fillOrigin = 2;
    // The same figure is typed into the "Hull" label below as 72%; nothing links the two.
    gi->fillAmount = 0.72f;

    GameObject* planet = ui::CreateWidget("Planet", m);
    R(planet)->Place({0.5f, 0.5f}, {0, 0}, {380, 380});
    auto* raw = planet->AddComponent<RawImage>();
    // The texture is generated here while the canvas is being built, at 256 by 256 pixels.
    raw->source = PlanetTexture(256);

    GameObject* pct = Label(m, "Hull", "72%", 44, TextAnchor::MiddleRight, th.text, true);
    R(pct)->Place({1, 1}, {-34, -30}, {200, 50});
    R(pct)->pivot = {1, 1};
    GameObject* hl = Label(m, "HullLabel", "HULL", 20, TextAnchor::MiddleRight, th.accent);
    R(hl)->Place({1, 1}, {-34, -82}, {200, 26});
    R(hl)->pivot = {1, 1};
    GameObject* name = Label(m, "Body", "EARTH", 30, TextAnchor::MiddleLeft, th.text, true);
    R(name)->Place({0, 1}, {34, -30}, {300, 44});
    R(name)->pivot = {0, 1};
    GameObject* kind = Label(m, "Kind", "Planet \xC2\xB7 Sol III", 20, TextAnchor::MiddleLeft, th.textDim);
    R(kind)->Place({0, 1}, {34, -78}, {300, 26});
    R(kind)->pivot = {0, 1};

    // Read-outs in two aligned columns: names on the left, values on the right.
    GameObject* ro = DefaultControls::Panel(canvas, "Readout", {620, 210});
    R(ro)->Place({0.5f, 0}, {-20, 60}, {620, 210});
    // The rows line up only because both labels have four lines, the same text size and the same
    // line spacing. A line added to one needs its partner in the other.
    GameObject* names = Label(ro->transform(), "Names", "Target\nDistance\nClosing speed\nArrival", 24,
                              TextAnchor::MiddleLeft, th.textDim);
    R(names)->FillParent(34, 20, 300, 20);
    TextOf(names)->lineSpacing = 1.3f;
    GameObject* values = Label(ro->transform(), "Values", "Mars\n78.34 Gm\n12.4 km/s\n1 d 17 h 05 min", 24,
                               TextAnchor::MiddleRight, th.text);
    // Mirrors the insets of the names, so both boxes are 286 units wide. They overlap by 20 in the
    // middle, but the texts are aligned to opposite sides.
    R(values)->FillParent(300, 20, 34, 20);
    TextOf(values)->lineSpacing = 1.3f;
    TextOf(values)->fontStyle = FontStyle::Bold;
}

void HistoryPanel(Transform* canvas) {
    const UiTheme& th = UiTheme::current();
    GameObject* panel = DefaultControls::Panel(canvas, "HistoryPanel", {560, 800});
    // Mirrors the flight panel: the same size and height, pinned to the right edge instead of the
    // left.
    R(panel)->Place({1, 0.5f}, {-64, -30}, {560, 800});
    R(panel)->pivot = {1, 0.5f};
    GameObject* header = Label(panel->transform(), "Header", "HISTORY", 30, TextAnchor::MiddleLeft, th.accent, true);
    R(header)->Place({0, 1}, {34, -30}, {400, 40});
    R(header)->pivot = {0, 1};
    // Fixed text that has to agree with the number of rows built below.
    GameObject* count = Label(panel->transform(), "Count", "14 places", 22, TextAnchor::MiddleRight, th.textDim);
    R(count)->Place({1, 1}, {-34, -30}, {200, 40});
    R(count)->pivot = {1, 1};
    GameObject* view = DefaultControls::ScrollView(panel->transform(), "List", {492, 560});
    // The list ends 652 units below the panel's top, and the button takes the lowest 116, which
    // leaves a gap of 32 between them.
    R(view)->Place({0.5f, 1}, {0, -92}, {492, 560});
    R(view)->pivot = {0.5f, 1};
    // Rows go under the scroll view's content, the part that moves; children of the view itself
    // would stay still while scrolling.
    Transform* content = view->GetComponent<ScrollRect>()->content->transform();
    // The space after each escape is needed: a hex escape swallows every hex digit that follows,
    // so the C of "Conamara" would otherwise become part of it.
    const char* places[] = {"Mars \xC2\xB7 Olympus Mons", "Moon \xC2\xB7 Tranquility",  "Earth \xC2\xB7 Greenwich",
                            "Europa \xC2\xB7 Conamara",   "Titan \xC2\xB7 Kraken Mare", "Venus \xC2\xB7 Maxwell",
                            "Io \xC2\xB7 Loki Patera",    "Ceres \xC2\xB7 Occator",     "Mercury \xC2\xB7 Caloris",
                            "Ganymede \xC2\xB7 Uruk",     "Pluto \xC2\xB7 Sputnik",     "Callisto \xC2\xB7 Valhalla",
                            "Triton \xC2\xB7 Cantaloupe", "Earth \xC2\xB7 Giza"};
    const char* dates[] = {"12/03/2187", "01/11/1969", "21/06/2024", "30/09/2301", "05/05/2250",
                           "17/08/1982", "09/02/2412", "24/12/2199", "11/07/2077", "03/03/2333",
                           "14/07/2015", "28/10/2160", "19/04/2222", "01/01/2560"};
    // The count must not exceed the length of either array, as both are indexed by it. At 62 units
    // each, the rows come to 868 before any spacing, more than the 560 in view, so the list has
    // something to scroll.
    for (int i = 0; i < 14; ++i) {
        GameObject* row = ui::CreateWidget("Row" + std::to_string(i), content);
        Height(row, 62);
        auto rs = Sprite::Make(Sprite::Shape::RoundedRect, 10);
        // Even and odd rows get slightly different shades, so neighbouring entries are easy to
        // tell apart.
        rs->gradientTop = i % 2 ? Color(0.09f, 0.13f, 0.22f, 1) : Color(0.11f, 0.16f, 0.27f, 1);
        rs->gradientBottom = i % 2 ? Color(0.07f, 0.1f, 0.17f, 1) : Color(0.08f, 0.12f, 0.2f, 1);
        auto* img = row->AddComponent<Image>();
        img->sprite = rs;
        auto* b = row->AddComponent<Button>();
        // The button tints the row's background; the marker and the texts are separate graphics
        // and keep their own colours.
        b->targetGraphic = img;
        GameObject* marker =
            DefaultControls::ImageWidget(row->transform(), "Marker", Sprite::Make(Sprite::Shape::Circle),
                                         i == 0 ? th.warm : th.accent.WithAlpha(0.8f), {12, 12});
        R(marker)->Place({0, 0.5f}, {22, 0}, {12, 12});
        GameObject* t = Label(row->transform(), "Place", places[i], 23, TextAnchor::MiddleLeft, th.text, i == 0);
        // The left inset clears the marker, and the right one keeps long names away from the date.
        R(t)->FillParent(44, 0, 150, 0);
        GameObject* d = Label(row->transform(), "Date", dates[i], 20, TextAnchor::MiddleRight, th.textDim);
        R(d)->FillParent(300, 0, 18, 0);
    }
    GameObject* go = DefaultControls::Button(panel->transform(), "SetDestination", "SET DESTINATION", {492, 76});
    R(go)->Place({0.5f, 0}, {0, 40}, {492, 76});
    R(go)->pivot = {0.5f, 0};
}

// Shows one icon for each of seven sprite shapes. Together they take 7 x 50 plus 6 x 20 = 470 of
// the 568 units between the paddings, and centring splits the remaining 98 evenly.
void Icons(Transform* canvas) {
    const UiTheme& th = UiTheme::current();
    GameObject* bar = DefaultControls::Panel(canvas, "Icons", {620, 84});
    R(bar)->Place({0.5f, 0}, {-20, 292}, {620, 84});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    h->padding = {26, 26, 17, 17};
    h->spacing = 20;
    h->childAlignment = TextAnchor::MiddleCenter;
    // With size control and expansion both off, the icons keep their own 50 by 50. The vertical
    // padding of 17 on each side makes up the bar's height of 84.
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    struct Icon {
        Sprite::Shape shape;
        Color color;
    } icons[] = {{Sprite::Shape::Triangle, th.accent},
                 {Sprite::Shape::Chevron, th.text},
                 {Sprite::Shape::Check, Color(0.45f, 1, 0.7f, 1)},
                 {Sprite::Shape::Cross, Color(1, 0.4f, 0.4f, 1)},
                 {Sprite::Shape::Circle, th.warm},
                 {Sprite::Shape::Ring, th.accent},
                 {Sprite::Shape::RoundedRect, Color(0.7f, 0.55f, 1, 1)}};
    for (const Icon& i : icons) {
        // A new sprite for each icon, since the gradient set below belongs to the sprite and would
        // otherwise show on the others.
        auto s = Sprite::Make(i.shape, 12);
        if (i.shape == Sprite::Shape::RoundedRect || i.shape == Sprite::Shape::Circle) {
            // The gradient is white to grey, leaving the hue to the image's colour, so the same
            // shading suits any tint.
            s->gradientTop = Color(1, 1, 1, 1);
            s->gradientBottom = Color(0.6f, 0.6f, 0.7f, 1);
        }
        GameObject* go = DefaultControls::ImageWidget(bar->transform(), "Icon", s, i.color, {50, 50});
        auto* glow = go->AddComponent<Shadow>();
        glow->effectColor = i.color.WithAlpha(0.25f);
        glow->effectDistance = {0, 0};
        glow->blur = 16;
    }
}

}  // namespace

// Builds the whole canvas and returns its root. The helpers share nothing but that root, so a
// panel can be left out without touching the others.
GameObject* UiDemo::Build() {
    GameObject* canvas = DefaultControls::Canvas("UiDemo");
    Transform* c = canvas->transform();
    // Comes before the panels because it covers the full canvas with opaque colour and has to lie
    // behind them.
    Backdrop(c);
    TitleBar(c);
    FlightPanel(c);
    Monitor(c);
    Icons(c);
    HistoryPanel(c);
    return canvas;
}

}  // namespace vk

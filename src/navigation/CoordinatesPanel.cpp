// The coordinates panel: building the body list, selecting a body, and sending places to the terminal.
#include "src/navigation/CoordinatesPanel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/core/VORNAK.h"
#include "src/navigation/AstroListItem.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/Location.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/AstroBodyData.h"
#include "src/universe/StarData.h"

namespace {

// Left margins of stars, their children and their grandchildren.
constexpr float kStarMargin = 0, kChildMargin = 30, kGrandchildMargin = 70;
// Places lower than this (kilometres) show at this height.
constexpr double kLowestAltitude = 100;

// Lists the catalogue's bodies, holds one chosen body beside three number fields, and passes them
// to the destination terminal on request. Initialize runs from Start and again on later
// activations: it adds rows for bodies that have none, then reloads the fields and the choice from
// the terminal's future. SetTarget updates the highlight, icon, name and surface button, while the
// sending methods change the terminal's record and then save.
DestinationTerminal* Terminal() {
    VORNAK* vessel = VORNAK::Instance();
    return vessel ? vessel->destionationTerminal.get() : nullptr;
}

void Save() {
    // Before the vessel has its config this does nothing.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && vessel->config) vessel->SaveInfo();
}

}  // namespace

std::string CoordinatesPanel::DisplayName(const AstroBodyData& body) {
    std::string name = body.astroName;
    // The unsigned char parameter matters: a byte above 127 could arrive as a negative char, for
    // which toupper is undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

void CoordinatesPanel::ShowIcon(vk::Image& icon, const AstroBodyData& body) {
    icon.sprite = body.iconSource;
    if (body.astroKind == AstroKind::Star) icon.color = body.averageColor;
}

void CoordinatesPanel::Awake() {
    WindowAnimations::Awake();
    scrollRect = gameObject()->GetComponentInChildren<vk::ScrollRect>(true);
}

void CoordinatesPanel::OnEnable() {
    // The first activation is left to Start, when every object of the panel is awake.
    if (started_) Initialize();
}

void CoordinatesPanel::Start() {
    // Set before filling, so that from now on OnEnable does the refilling.
    started_ = true;
    Initialize();
}

void CoordinatesPanel::Show() {
    if (scrollRect) scrollRect->SetEnabled(true);
    // Showing the panel again during the opening would otherwise leave two scroll routines running
    // at once.
    fixScroll_.Stop();
    fixScroll_ = StartRoutine(FixScrollRect());
    WindowAnimations::Show();
}

void CoordinatesPanel::Hide() {
    if (scrollRect) scrollRect->SetEnabled(false);
    WindowAnimations::Hide();
}

vk::Routine CoordinatesPanel::FixScrollRect() {
    // Counted in real time, as the opening animation is, so it ends while a minigame holds game time.
    for (double elapsed = 0; elapsed < kAnimationSeconds; elapsed += vk::Time::unscaledDeltaTime()) {
        // Written again every frame, so that a scroll position changed during the opening does not
        // last. On the normalized scale 1 is the top.
        if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
        co_await vk::NextFrame{};
    }
}

void CoordinatesPanel::Initialize() {
    FillAstroList();
    // Without a config the terminal would answer from its spare record, so the fields are left as
    // they are.
    if (DestinationTerminal* terminal = Terminal(); terminal && terminal->vornak && terminal->vornak->config)
        FillWithLocation(terminal->GetFuture().location);
}

void CoordinatesPanel::FillAstroList() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return;
    // A repeated call is harmless because Add skips bodies that have a row; bodies new to the
    // catalogue get theirs after the existing rows.
    for (StarData* star : saves->starsList) {
        Add(star, kStarMargin);
        for (AstroBodyData* child : star->childs) {
            Add(child, kChildMargin);
            for (AstroBodyData* grandchild : child->childs) Add(grandchild, kGrandchildMargin);
        }
    }
}

void CoordinatesPanel::Add(AstroBodyData* body, float margin) {
    // A body joins addedAstros only at the end, once its row exists, so one whose row could not be
    // made is tried again at the next Initialize.
    if (!body || std::find(addedAstros.begin(), addedAstros.end(), body) != addedAstros.end()) return;
    if (!scrollRect || !scrollRect->content) return;
    vk::GameObject* row = vk::Templates::Instantiate(template_.name, scrollRect->content->transform());
    if (!row) return;
    row->SetName(body->astroName);
    if (auto* item = row->GetComponent<AstroListItem>()) {
        item->coordinatesPanel = this;
        item->SetAstroBody(body, margin);
        // A row made after the choice still starts with the right highlight.
        item->ShowSelected(body == selected);
    }
    row->SetActive(true);
    addedAstros.push_back(body);
}

void CoordinatesPanel::SetTarget(AstroBodyData* body) {
    selected = body;
    if (scrollRect && scrollRect->content) {
        std::vector<AstroListItem*> rows;
        scrollRect->content->gameObject()->GetComponentsInChildren<AstroListItem>(rows, true);
        // Every row is compared, which also turns off the previous highlight. A null body turns
        // them all off, since Add makes no row for null.
        for (AstroListItem* row : rows) row->ShowSelected(row->astroBodyData == body);
    }
    // Clearing the choice returns before the save further down.
    if (!body) {
        if (targetIcon) targetIcon->sprite = blankSprite;
        if (targetName) targetName->text.clear();
        if (surfaceButton) surfaceButton->SetActive(false);
        return;
    }
    if (targetIcon) ShowIcon(*targetIcon, *body);
    if (targetName) targetName->text = DisplayName(*body);
    Save();
    if (surfaceButton) surfaceButton->SetActive(body->hasSurfaceScene);
}

void CoordinatesPanel::FillWithLocation(const Location& location) {
    // A location's position holds latitude in x, longitude in y and altitude in metres in z.
    if (latitude) latitude->SetValue(location.position.x);
    if (longitude) longitude->SetValue(location.position.y);
    // Divided rather than multiplied by a single-precision thousandth, which would show 400 km as 400.000019.
    const double kilometres = location.position.z / 1000;
    // 400000 m shows as 400, while 50000 m comes to 50 and is raised to 100. The infinite upper
    // bound leaves high orbits alone.
    if (altitude) altitude->SetValue(std::clamp(kilometres, kLowestAltitude, std::numeric_limits<double>::infinity()));
    SetTarget(const_cast<AstroBodyData*>(location.GetAstroBodyData()));
}

void CoordinatesPanel::SetCoords() {
    DestinationTerminal* terminal = Terminal();
    if (!terminal) return;
    // A missing field counts as 0. The altitude goes back from kilometres to metres, so 400 is
    // sent as 400000.
    terminal->SetFutureCoords(latitude ? latitude->Value() : 0, longitude ? longitude->Value() : 0,
                              altitude ? altitude->Value() * 1000 : 0);
    terminal->vornak->SetTarget(selected);
    Save();
}

void CoordinatesPanel::SetSurface() {
    SetCoords();
    DestinationTerminal* terminal = Terminal();
    if (!terminal) return;
    // This replaces the whole future, including the coordinates just sent. With no body chosen the
    // terminal ignores the call, and the result is the same as SetCoords alone.
    terminal->SetSurfaceAsDestination(selected);
    Save();
}

void CoordinatesPanel::ClearTarget() {
    DestinationTerminal* terminal = Terminal();
    if (!terminal) return;
    terminal->vornak->SetTarget(nullptr);
    terminal->ClearSpaceTarget();
    // The terminal's future now has the present's location, so the fields and the choice are
    // reloaded from the present to match it.
    FillWithLocation(terminal->GetPresent().location);
    Save();
}

void CoordinatesPanel::DescribeState(vk::JsonValue& out) const {
    out.Set("selected", selected ? vk::JsonValue(selected->astroName) : vk::JsonValue());
    out.Set("latitude", latitude ? latitude->Value() : 0.0);
    out.Set("longitude", longitude ? longitude->Value() : 0.0);
    out.Set("altitude", altitude ? altitude->Value() : 0.0);
    vk::JsonValue rows = vk::JsonValue::MakeArray();
    if (scrollRect && scrollRect->content) {
        vk::Transform* content = scrollRect->content->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            vk::GameObject* row = content->GetChild(i)->gameObject();
            // Rows waiting to be destroyed still hang under the content and are left out, as are
            // children that are not body rows.
            if (row->isDestroying() || !row->GetComponent<AstroListItem>()) continue;
            rows.Push(row->name());
        }
    }
    out.Set("rows", std::move(rows));
}

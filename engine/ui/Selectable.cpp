// Selectables and their colour states, buttons, toggles with their groups, and sliders.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInternal.h"

namespace vk {

// ---------------------------------------------------------------- Selectable

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A widget being switched off gives up the selection, but only when it holds it; a selection
    // elsewhere is left alone. This happens before the refresh.
    if (!value && EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    RefreshState();
}

// The widget's own flag is tested first, so a widget that is off itself never searches for groups.
// The list of groups is cached against the hierarchy version, but the groups in it are asked on
// each call, so a group that changes its setting is noticed without any change in the hierarchy.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    if (groupsVersion_ != HierarchyVersion()) {
        CanvasGroup::GroupsAbove(gameObject(), groups_);
        groupsVersion_ = HierarchyVersion();
    }
    return CanvasGroup::AllowsInteraction(groups_);
}

// The order of the tests is the priority of the states. A press counts only while the pointer is
// still inside: dragging off a held widget drops it to Selected or Normal, and coming back before
// release shows Pressed again. Disabled comes first, so the pointer flags may go on changing
// underneath it.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    if (hasSelection_) return SelectionState::Selected;
    return SelectionState::Normal;
}

// Works out the state afresh and starts a fade only when something changed, so frequent calls are
// cheap and do not restart a running fade. Passing instant skips that early return and applies the
// colour with no fade.
void Selectable::RefreshState(bool instant) {
    const SelectionState s = currentSelectionState();
    Graphic* g = targetGraphic.get();
    // A graphic set after the widget woke has never been tinted: give it its colour at once.
    if (g != tinted_) instant = true;
    if (stateKnown_ && s == lastState_ && !instant) return;
    stateKnown_ = true;
    lastState_ = s;
    // Kept purely to compare addresses and never dereferenced, so it does not matter if the
    // graphic it names is gone.
    tinted_ = g;
    if (transition != Transition::ColorTint) return;
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::Select() {
    if (!IsInteractable()) return;
    EventSystem::current().SetSelectedGameObject(gameObject());
}

// The pressed flag is set even while the widget is not interactable; the state calculation hides
// it behind Disabled. Selection, by contrast, needs the widget to be interactable and
// selectOnPress() to agree.
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsInteractable() && selectOnPress()) EventSystem::current().SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    RefreshState();
}

// A graphic assigned beforehand is kept; otherwise the one on the same object is used. Derived
// widgets that override Awake call this first for that reason.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Registers a raw pointer with the event system, which OnDisable and OnDestroy take back. The tint
// is applied instantly so the widget does not appear in a stale colour and fade from it.
void Selectable::OnEnable() {
    EventSystem::current().AddSelectable(this);
    registered_ = true;
    RefreshState(true);
}

// The pointer flags are cleared here because an exit or release may not reach a disabled widget,
// and a leftover flag would show it as hovered or pressed when enabled again.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    // The lookup can yield null, so the event system is tested before use; the local flags below
    // are reset either way.
    if (auto* es = uiinternal::FindEventSystem()) {
        es->RemoveSelectable(this);
        if (hasSelection_ && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    hasSelection_ = false;
    registered_ = false;
    RefreshState(true);
}

void Selectable::OnDestroy() {
    if (auto* es = uiinternal::FindEventSystem()) es->RemoveSelectable(this);
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
    // Other buttons are ignored, and so is a click on a widget that is inactive or not
    // interactable, since such a widget still receives pointer hits.
    if (e.button != PointerButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Awake() {
    Selectable::Awake();
    PlayEffect(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // The group reference survives disabling, but the registration does not, so the toggle joins
    // again here. Passing false keeps the return quiet: it does not turn the other toggles off.
    SetGroup(group_.get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) { SetGroup(g, true); }

// Leaves the old group before storing the new one, so a toggle is not listed in two groups through
// this path. Registration waits until the toggle is active and enabled; an inactive one just
// remembers the group, and OnEnable registers it. Null means no group.
void Toggle::SetGroup(ToggleGroup* g, bool notifyGroup) {
    if (ToggleGroup* old = group_.get(); old && old != g) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) g->RegisterToggle(this);
    // Joining a group while on turns the group's other toggles off.
    if (g && notifyGroup && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this);
}

// With A on and B turned on, B stores its value and then has the group turn A off. A's own call
// finds B on, so it is accepted, and A raises its event before B does. If A is alone and is turned
// off, no toggle is left on, so without allowSwitchOff A goes back on and raises nothing.
void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is consulted: the other toggles look for one that is on while they
    // are being turned off, and would refuse if this one still read as off.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            const bool wasRefused = !isOn_;
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
            // The group kept this one on: nothing changed, so nothing is raised.
            if (wasRefused) {
                PlayEffect(false);
                return;
            }
        }
    }
    // The off state is a fade to alpha 0, not a deactivation, so the graphic stays in place.
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic.get();
    if (!g) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(t);
}

// Null entries are swept out in the same pass.
void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Walks a copy, because a listener run by SetIsOn may register or unregister toggles and so
    // change the list during the loop.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.get();
        if (!t || t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

// First means earliest registered, not the toggle most recently turned on.
Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : toggles_)
        if (r && r->isOn()) return r.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Raised for the duration of the loop; otherwise the last toggle still on would be refused by
    // Toggle::Set and stay lit. The earlier setting is put back afterwards.
    allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        if (!r) continue;
        if (sendCallback)
            r->SetIsOn(false);
        else
            r->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // Null entries go first, since the code below dereferences the front of the list.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    auto on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = on.front();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

// ---------------------------------------------------------------- Slider

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) c = std::round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    // The comparison uses the clamped value, so pushing past an end that is already reached does
    // nothing: at 1 in a range of 0 to 1, setting 5 gives 1 again and raises no event. The visuals
    // are updated before the event, so listeners see the slider in its new place.
    if (value_ == nv) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::SetMinValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    Set(value_, true);
    // Needed even when the value stays put, because its share of the range changes. A value of 5
    // in 0 to 10 sits halfway; lowering the minimum to -10 moves it to three quarters, yet Set
    // returns early.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers_ == v) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful share and would divide by zero, so it counts as the start.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// Goes through SetValue, so clamping, rounding and the event apply: with whole numbers in 0 to 10,
// 0.37 becomes 3.7 and then 4.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Image* img = fill->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else {
            Vector2 mn{0, 0}, mx{1, 1};
            if (reverse())
                (a == 0 ? mn.x : mn.y) = 1 - n;
            else
                (a == 0 ? mx.x : mx.y) = n;
            fill->anchorMin = mn;
            fill->anchorMax = mx;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        const float p = reverse() ? 1 - n : n;
        (a == 0 ? mn.x : mn.y) = p;
        (a == 0 ? mx.x : mx.y) = p;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Clamps the stored value again without raising the event. The update that follows covers the
    // usual case, where the value was already valid and Set returned early.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the value maps over: the handle's travel, or else the fill's.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get(); h && h->transform()->parent())
        area = h->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = fillRect.get(); f && f->transform()->parent())
            area = f->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!area) area = ui::RectOf(gameObject());
    const UiNode n = RectTransformUtility::Resolve(area->transform());
    UiMatrix inv;
    // An area scaled to nothing has no inverse, so the value is left as it is.
    if (!n.toScreen.Inverse(inv)) return;
    const Vector2 local = inv.Apply(e.position) - offset_;
    const int a = axis();
    const float len = a == 0 ? n.rect.width : n.rect.height;
    if (len <= 0) return;
    // For a horizontal area starting at -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75,
    // and a reversed slider takes 0.25. Positions beyond either end are held at 0 or 1.
    const float v = Mathf::Clamp01(((a == 0 ? local.x - n.rect.x : local.y - n.rect.y)) / len);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Selectable::OnPointerDown(e);
    if (!IsActive() || !IsInteractable()) return;
    // Cleared on each press, so a press on the track does not inherit the offset of an earlier
    // grab.
    offset_ = {};
    // Grabbing the knob keeps it under the finger instead of jumping its centre there.
    if (RectTransform* h = handleRect.get(); h && h->ContainsScreenPoint(e.position)) {
        Vector2 local;
        // Grabbing the knob 6 units right of its centre stores 6, which UpdateDrag subtracts from
        // the pointer, so the value does not move until the pointer does.
        if (h->ScreenToLocal(e.position, local)) offset_ = local - h->rect().center();
        // The offset is measured in the handle's space; the drag area shares its scale.
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(e);
}

// Without the threshold, a drag takes effect from the first small movement, which fine adjustment
// needs.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace vk

// Pointer routing (press, release, click, drag, scroll, hover), selection, keyboard text and the raycast.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInternal.h"
#include "engine/ui/UiRenderer.h"

namespace vk {

namespace uiinternal {

// Turns mouse, finger and keyboard state into calls on widget handlers. The raycast walks the root
// canvases and lists hits front-most first; PointerDown, PointerMove and PointerUp take the first
// hit, update hover, then drive press, drag and click through the one PointerEventData kept per
// pointer id. OnFrameStart updates the canvases before it reads input, so hits are tested against
// the current layout. ReadInput goes through the same public pointer methods that callers may use
// directly. Keyboard text goes to the selected object, which PointerDown deselects when a press
// lands elsewhere.
Rect ScreenBounds(const UiNode& n) {
    const Rect& r = n.rect;
    const Vector2 c[4] = {n.toScreen.Apply({r.xMin(), r.yMin()}), n.toScreen.Apply({r.xMin(), r.yMax()}),
                          n.toScreen.Apply({r.xMax(), r.yMax()}), n.toScreen.Apply({r.xMax(), r.yMin()})};
    // Under rotation the extremes can come from different corners, so all four are compared: a
    // unit square turned 45 degrees gives bounds about 1.41 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    // The far edges are clamped to the near ones, so rects that do not meet give a zero-sized
    // rect, not a negative one. For x ranges 0..10 and 20..30, x0 is 20, the smaller far edge is
    // 10, and x1 becomes 20.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax())), y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Appends one canvas's hits at screen point p to out, front-most first, leaving what out already
// holds in place. A non-null subtree limits hits to that object and its descendants.
void RaycastCanvas(const Canvas* root, Vector2 p, std::vector<RaycastResult>& out, const GameObject* subtree) {
    std::vector<RaycastResult> hits;
    int depth = 0;
    const Transform* subtreeT = subtree ? subtree->transform() : nullptr;
    auto enter = [&](const Transform* t, const WalkState& s) {
        // Nothing below a mask can be hit outside it (masks only ever narrow further down).
        if (s.hasClip && !s.clip.Contains(p)) return false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = ComponentCast<Graphic>(c.get());
            if (!g || !g->enabled()) continue;
            // Counted before the hit tests, so graphics that take no hits still use up a depth,
            // and a graphic's depth does not depend on where the point is within the clip.
            ++depth;
            if (!g->raycastTarget || !s.raycasts) continue;
            UiMatrix inv;
            // The point is taken back into the node's own space, so rotated and scaled rects are
            // tested exactly. A matrix without an inverse, such as one with zero scale, cannot be
            // hit.
            if (!s.node.toScreen.Inverse(inv)) continue;
            if (!s.node.rect.Contains(inv.Apply(p))) continue;
            if (!g->IsRaycastLocationValid(p)) continue;
            // Filtering after the count keeps depths the same with or without a subtree.
            if (subtreeT && t != subtreeT && !t->IsChildOf(subtreeT)) continue;
            RaycastResult r;
            r.gameObject = t->gameObject();
            r.graphic = g;
            r.canvas = const_cast<Canvas*>(root);
            r.screenPosition = p;
            r.depth = depth;
            r.sortingOrder = root->sortingOrder;
            hits.push_back(r);
        }
        return true;
    };
    auto leave = [](const Transform*, const WalkState&) {};
    Walk(root, enter, leave);
    // The walk numbers graphics upwards from the back, so descending depth puts the front first.
    // Only this canvas's hits are sorted; the order between canvases comes from the order in which
    // RaycastAll visits them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    out.insert(out.end(), hits.begin(), hits.end());
}

}  // namespace uiinternal

EventSystem& EventSystem::current() { return World::Get().Service<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    if (!World::Exists()) return out;
    auto canvases = Canvas::RootCanvases();
    // Front-most canvas first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) uiinternal::RaycastCanvas(*it, screenPoint, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) { return IsPointerOverWidget(pointerId); }

bool EventSystem::IsPointOverWidget(Vector2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

// Casts afresh at the pointer's last routed position. A pointer with no entry, such as a finger
// already removed, counts as over nothing.
bool EventSystem::IsPointerOverWidget(int pointerId) {
    auto* es = uiinternal::FindEventSystem();
    if (!es) return false;
    const PointerEventData* e = es->pointer(pointerId);
    if (!e) return false;
    return IsPointOverWidget(e->position);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Finds or creates the pointer's state. The reference stays valid while other pointers are added,
// because map entries do not move, but ends when PointerRemove erases this one.
PointerEventData& EventSystem::Data(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return it->second;
    PointerEventData& e = pointers_[pointerId];
    e.pointerId = pointerId;
    return e;
}

void EventSystem::Raycast(PointerEventData& e) {
    auto hits = RaycastAll(e.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Selection changes requested from inside OnSelect or OnDeselect are dropped, which keeps the
    // two handlers from recursing into each other.
    if (selectionGuard_) return;
    if (selected_.get() == go) return;
    selectionGuard_ = true;
    BaseEventData data;
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Assigned between the two calls: OnDeselect still sees the old object as selected, while
    // OnSelect already sees the new one.
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    selectionGuard_ = false;
}

void EventSystem::UpdateHover(PointerEventData& e, GameObject* newEnter) {
    // A null target goes on even when pointerEnter is null too: the entered object may have been
    // destroyed while its ancestors in hovered still need their exit.
    if (e.pointerEnter.get() == newEnter && newEnter) return;
    // Objects from the old hover up to (not including) the common ancestor get an exit, the new chain an enter.
    std::vector<GameObject*> newChain;
    // The chain runs from the object up to its root. Moving from A/B/C to A/D exits C and B,
    // leaves A untouched and enters D.
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->parent())
        newChain.push_back(t->gameObject());
    auto inNew = [&](GameObject* g) { return std::find(newChain.begin(), newChain.end(), g) != newChain.end(); };
    std::vector<Ref<GameObject>> stillHovered;
    for (auto& h : e.hovered) {
        GameObject* g = h.get();
        if (!g) continue;
        if (inNew(g)) {
            stillHovered.push_back(h);
            continue;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    }
    // Set after the exits and before the enters, so exit handlers see the old object here and
    // enter handlers the new one.
    e.pointerEnter = newEnter;
    std::vector<Ref<GameObject>> hovered;
    for (GameObject* g : newChain) {
        bool was = std::any_of(stillHovered.begin(), stillHovered.end(),
                               [&](const Ref<GameObject>& r) { return r.get() == g; });
        hovered.push_back(g);
        if (!was)
            ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    }
    e.hovered = std::move(hovered);
}

void EventSystem::PointerDown(int pointerId, Vector2 pos, PointerButton button) {
    PointerEventData& e = Data(pointerId);
    // A pointer holds one press at a time. A second press, even with another button, first
    // releases the earlier one where the pointer last was.
    if (e.pressed) PointerUp(pointerId, e.position);
    e.delta = pos - e.position;
    e.position = pos;
    e.button = button;
    e.used = false;
    Raycast(e);
    GameObject* current = e.pointerCurrentRaycast.gameObject.get();
    UpdateHover(e, current);

    e.eligibleForClick = true;
    // Hover handlers above saw the jump to the press point as movement; the press handlers below
    // see none.
    e.delta = {};
    e.dragging = false;
    // Reset for every press, before OnInitializePotentialDrag, where a handler can turn it off for
    // this press.
    e.useDragThreshold = true;
    e.pressPosition = pos;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.pressed = true;

    // A press on anything but the selected object (or its insides) ends the selection.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    // Runs before OnPointerDown, so a handler that selects its own object there is not undone.
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that only handles clicks must still be recorded as pressed, since PointerUp clicks
    // only when pointerPress matches the click handler.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

    const double now = World::Get().time().unscaledTime;
    // Counts presses on the same object less than 0.3 seconds after the previous one: presses at
    // 1.0, 1.2 and 1.6 count 1, 2, 1. lastPress is used because pointerPress is cleared on
    // release, and unscaled time keeps the count independent of the time scale.
    if (newPressed && newPressed == e.lastPress.get() && now - e.clickTime < 0.3)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = newPressed;
    e.rawPointerPress = current;
    e.lastPress = newPressed;

    // Looked up apart from the press, so a button can take the press while a list above it takes
    // the drag.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press point, so slow movement adds up, and compared squared to avoid a
        // root. With a threshold of 10, an offset of (6, 8) gives 100 and starts the drag; (6, 7)
        // gives 85 and does not.
        const bool start =
            !e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= threshold * threshold;
        if (!start) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Set after OnBeginDrag, whose handlers therefore still see dragging as false. The same
        // movement goes on to deliver the first OnDrag.
        e.dragging = true;
    }
    // A drag taken over by something other than the pressed object cancels the press (a list scrolled
    // from one of its buttons does not click it).
    if (e.pointerPress.get() && e.pointerPress.get() != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Read again, because the handlers called above may have destroyed or replaced the drag
    // target.
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerMove(int pointerId, Vector2 pos) {
    PointerEventData& e = Data(pointerId);
    e.delta = pos - e.position;
    e.position = pos;
    Raycast(e);
    UpdateHover(e, e.pointerCurrentRaycast.gameObject.get());
    // A pointer held still sends no OnDrag, as its delta is zero.
    if (e.pressed && e.IsPointerMoving()) ProcessDrag(e);
}

void EventSystem::PointerUp(int pointerId, Vector2 pos) {
    PointerEventData& e = Data(pointerId);
    if (!e.pressed) return;
    // Routes the last stretch as a move, so drags reach the release point. A press and a distant
    // release with no move between them can still begin a drag here.
    if (pos != e.position) PointerMove(pointerId, pos);
    e.delta = {};
    Raycast(e);
    GameObject* current = e.pointerCurrentRaycast.gameObject.get();
    // Null when a drag took over the press; that object already got its OnPointerUp in
    // ProcessDrag.
    if (GameObject* p = e.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // The release must resolve to the pressed object, not hit the same graphic: pressing a
    // button's label and releasing on its background still clicks. An object that handles both
    // press and drag stays eligible after dragging, and then gets the click instead of a drop
    // being sent.
    if (e.pointerPress.get() && e.pointerPress.get() == clickHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    } else if (e.pointerDrag.get() && e.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(e); });
    }
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pressed = false;
    // Comes after the drop. The press fields are already cleared, but dragging stays true until
    // OnEndDrag returns.
    if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
    UpdateHover(e, current);
}

void EventSystem::PointerScroll(int pointerId, Vector2 pos, Vector2 scrollDelta) {
    PointerEventData& e = Data(pointerId);
    // Moving first refreshes the raycast, so the scroll goes to what lies under the new position.
    if (pos != e.position) PointerMove(pointerId, pos);
    e.scrollDelta = scrollDelta;
    GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get());
    if (target) ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
    // The scroll amount is valid only during OnScroll.
    e.scrollDelta = {};
}

void EventSystem::PointerRemove(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // A pointer removed while pressed is released first, so its handlers get their up and end-drag
    // calls before the exits.
    if (it->second.pressed) PointerUp(pointerId, it->second.position);
    UpdateHover(it->second, nullptr);
    pointers_.erase(pointerId);
}

void EventSystem::SubmitText(std::string_view utf8) {
    GameObject* go = selected_.get();
    // Empty text is ignored here, which lets ReadKeyboard hand over its run without checking it.
    if (!go || utf8.empty()) return;
    ExecuteEvents::Execute<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::SubmitKey(EditKey key) {
    GameObject* go = selected_.get();
    if (!go) return;
    ExecuteEvents::Execute<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnEditKey(key); });
}

void EventSystem::ReadInput() {
    // Fingers lifted last frame are forgotten now, so that game code could still ask about them then.
    for (int id : liftedFingers_) PointerRemove(id);
    liftedFingers_.clear();

    const int touches = Input::touchCount();
    bool fingerDown = false;
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A resting finger costs no raycast. An unknown finger is still routed, so it gets
                // an entry even if its start was not seen.
                if (const PointerEventData* e = pointer(t.fingerId); !e || e->position != t.position)
                    PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                PointerUp(t.fingerId, t.position);
                // A cancelled touch is treated as a release. The entry stays until the next call,
                // so its state can be queried for the rest of the frame.
                liftedFingers_.push_back(t.fingerId);
                break;
        }
        fingerDown = true;
    }
    // Also blocks the mouse while a finger id is held down through direct PointerDown calls, with
    // no touch reported by Input.
    for (auto& [id, e] : pointers_)
        if (id >= 0 && e.pressed) fingerDown = true;

    // SDL makes mouse events from fingers, and touch emulation makes fingers from the mouse: either way the
    // mouse would be a second copy of a finger.
    if (Input::touchEmulation() || fingerDown) return;
    const Vector3 m3 = Input::mousePosition();
    const Vector2 m{m3.x, m3.y};
    // The stored position starts far off screen, so the first reading is routed as a move.
    // Afterwards a still mouse is not cast again, even if widgets move beneath it.
    if (m != lastMouse_) {
        PointerMove(kMousePointerId, m);
        lastMouse_ = m;
    }
    // Press goes before release, so a click that begins and ends within one frame still works.
    if (Input::GetMouseButtonDown(0)) PointerDown(kMousePointerId, m);
    if (Input::GetMouseButtonUp(0)) PointerUp(kMousePointerId, m);
    const Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) PointerScroll(kMousePointerId, m, scroll);
}

void EventSystem::ReadKeyboard() {
    if (!selected_.get()) {
        // Forgets the held key, so it does not go on repeating into the next selected object.
        repeatKey_ = -1;
        return;
    }
    // Typed text carries Backspace as "\b" and Enter as "\n".
    const std::string& typed = Input::inputString();
    std::string run;
    for (char ch : typed) {
        if (ch == '\b' || ch == '\n' || ch == '\r') {
            // Text gathered so far is sent before the key, keeping the typed order: "ab",
            // Backspace, "c" arrive as three calls. Other control characters are dropped, while
            // bytes from 0x80 up are kept so UTF-8 sequences stay whole.
            SubmitText(run);
            run.clear();
            SubmitKey(ch == '\b' ? EditKey::Backspace : EditKey::Enter);
        } else if (static_cast<unsigned char>(ch) >= 0x20 || (ch & 0x80)) {
            run += ch;
        }
    }
    SubmitText(run);
    // Paste: the clipboard's first line, as typed text (so the field's rules apply to every character).
    if ((Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) &&
        Input::GetKeyDown(KeyCode::V)) {
        std::string clip = Clipboard::Get();
        if (auto nl = clip.find_first_of("\r\n"); nl != std::string::npos) clip.resize(nl);
        SubmitText(clip);
    }
    struct KeyMap {
        KeyCode code;
        EditKey key;
        bool viaText;  // already delivered through the typed text on its first frame
    };
    // repeatKey_ holds an index into this table. Enter is absent, so it arrives only through the
    // typed text above.
    static const KeyMap keys[] = {
        {KeyCode::Backspace, EditKey::Backspace, true}, {KeyCode::Delete, EditKey::Delete, false},
        {KeyCode::LeftArrow, EditKey::Left, false},     {KeyCode::RightArrow, EditKey::Right, false},
        {KeyCode::Home, EditKey::Home, false},          {KeyCode::End, EditKey::End, false},
        {KeyCode::Escape, EditKey::Escape, false}};
    const double now = World::Get().time().unscaledTime;
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        const KeyMap& k = keys[i];
        if (Input::GetKeyDown(k.code)) {
            if (!k.viaText) SubmitKey(k.key);
            // Escape does not repeat. For the other keys the latest one pressed takes over the
            // single repeat slot.
            if (k.key != EditKey::Escape) {
                repeatKey_ = i;
                repeatAt_ = now + 0.45;
            }
        } else if (repeatKey_ == i) {
            if (!Input::GetKey(k.code)) {
                repeatKey_ = -1;
            } else if (now >= repeatAt_) {
                SubmitKey(k.key);
                // Counted from now, so a slow frame gives one repeat and no burst to catch up. A
                // key pressed at 1.0 first repeats at about 1.45, then at least 0.04 seconds
                // apart.
                repeatAt_ = now + 0.04;
            }
        }
        // A handler may have ended the selection, which leaves no receiver for the remaining keys.
        if (!selected_.get()) break;
    }
}

void EventSystem::OnFrameStart() {
    // Drawing starts with the first window; headless runs never load the GL side.
    if (Window::Current() && !World::Get().FindService<UiRenderer>()) World::Get().Service<UiRenderer>();
    // Runs even with readInput off, so pointers driven by hand meet an updated layout.
    Canvas::ForceUpdateCanvases();
    if (!readInput) return;
    ReadInput();
    ReadKeyboard();
}

void EventSystem::OnAfterUpdate() {
    // From a copy (kept to reuse its storage), since a refresh may add or remove selectables.
    refreshing_.assign(selectables_.begin(), selectables_.end());
    for (Selectable* s : refreshing_) s->RefreshState();
}

// Drops raw pointers to the object's components. They are dereferenced to find their owner, so
// they must still be alive when this is called.
void EventSystem::OnObjectDestroyed(GameObject* go) {
    std::erase_if(canvases_, [&](Canvas* c) { return c->gameObject() == go; });
    std::erase_if(selectables_, [&](Selectable* s) { return s->gameObject() == go; });
}

void EventSystem::AddCanvas(Canvas* c) {
    // Registering twice has no effect, and the list keeps registration order.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void EventSystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }
void EventSystem::AddSelectable(Selectable* s) {
    // Duplicates are ignored, so OnAfterUpdate refreshes a selectable once per frame.
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}
void EventSystem::RemoveSelectable(Selectable* s) { std::erase(selectables_, s); }

}  // namespace vk

// Widget lookup by path and player-like operations on widgets, for scripts and tests.
#include "engine/ui/UiQuery.h"

#include <cstdio>
#include <sstream>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace vk {

namespace {

// Scripted presses use their own pointer, so they never disturb the mouse's hover.
constexpr int kScriptPointer = -100;

// The one message string shared by every query here. It is created on first use, and lastError()
// hands out a reference to it, so a caller who wants to keep the text must copy it before the next
// query.
std::string& Error() {
    static std::string e;
    return e;
}

// Always returns false, so a bool query can record its message and leave in one statement.
bool Fail(const std::string& message) {
    Error() = message;
    return false;
}

// Whether `path` names `go`: its last name is the object's own and every earlier name is that of an ancestor
// of the object named after it, at any depth. A name may hold '/' itself (a row named after a date), so the
// path is matched against the names rather than split.
bool Matches(std::string_view path, const GameObject* go) {
    const std::string& name = go->name();
    if (path == name) return true;
    // The size test requires at least one character before the slash, which also keeps the index
    // from wrapping below zero. For an object named "Play", "/Play" is rejected here while
    // "A/Play" goes on with "A" as the rest.
    if (path.size() <= name.size() + 1 || !path.ends_with(name) || path[path.size() - name.size() - 1] != '/')
        return false;
    // What is left must name some ancestor, and levels in between may be skipped: "Menu/Play"
    // matches Play under Panel under Menu. For a row named "3/4", the path "List/3/4" leaves
    // "List".
    const std::string_view rest = path.substr(0, path.size() - name.size() - 1);
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        if (Matches(rest, t->gameObject())) return true;
    return false;
}

bool InSubtree(const GameObject* hit, const GameObject* root) {
    return hit == root || hit->transform()->IsChildOf(root->transform());
}

// Insists on exactly one match, since acting on the first of several would depend on object order.
// It does not clear the old message; the public entry points do that before calling it.
GameObject* FindOne(const std::string& path) {
    auto all = UiQuery::FindAll(path);
    if (all.empty()) {
        Fail("no object at \"" + path + "\"");
        return nullptr;
    }
    if (all.size() > 1) {
        Fail("\"" + path + "\" names " + std::to_string(all.size()) + " objects (" + UiQuery::PathsOf(all) +
             "); give a longer path");
        return nullptr;
    }
    return all.front();
}

template <class T>
T* FindComponent(GameObject* go) {
    // Null passes through, and a component on the object itself wins over one found below it.
    if (!go) return nullptr;
    if (auto* c = go->GetComponent<T>()) return c;
    return go->GetComponentInChildren<T>(true);
}

// The front-most hit at the widget's centre, checked to be the widget itself (or inside it).
bool Reachable(GameObject* go, Vector2& at) {
    // Canvases are brought up to date before visibility, centre and raycast are worked out, so
    // that all three see the same state.
    Canvas::ForceUpdateCanvases();
    if (!UiQuery::IsVisible(go)) return Fail("\"" + go->name() + "\" is not visible");
    at = ui::RectOf(go)->screenCenter();
    // Only the centre point is tested: a widget covered at its edge still passes, and one covered
    // just at the centre fails. A hit on a child, such as a button's label, counts as the widget.
    auto hits = EventSystem::RaycastAll(at);
    if (hits.empty()) return Fail("nothing under \"" + go->name() + "\" takes the pointer");
    GameObject* front = hits.front().gameObject.get();
    if (!InSubtree(front, go)) return Fail("\"" + go->name() + "\" is covered by \"" + front->name() + "\"");
    return true;
}

}  // namespace

const std::string& UiQuery::lastError() { return Error(); }

std::vector<GameObject*> UiQuery::FindAll(const std::string& path) {
    std::vector<GameObject*> out;
    if (path.empty() || !World::Exists()) return out;
    // Objects already being destroyed are skipped, or they could make a path ambiguous or be
    // handed to a caller.
    for (GameObject* go : World::Get().AllObjects())
        if (!go->isDestroying() && Matches(path, go)) out.push_back(go);
    return out;
}

std::string UiQuery::PathsOf(const std::vector<GameObject*>& objects) {
    std::string out;
    for (const GameObject* go : objects) {
        std::string full = go->name();
        // Walks from the object up to its root, putting each name in front: "Play", then
        // "Panel/Play", then "Menu/Panel/Play".
        for (const Transform* t = go->transform()->parent(); t; t = t->parent()) full = t->gameObject()->name() + "/" + full;
        out += (out.empty() ? "" : ", ") + full;
    }
    return out;
}

GameObject* UiQuery::Find(const std::string& path) {
    Error().clear();
    return FindOne(path);
}

bool UiQuery::Click(GameObject* go) {
    Error().clear();
    if (!go) return Fail("no object to click");
    Vector2 at;
    if (!Reachable(go, at)) return false;
    EventSystem& es = EventSystem::current();
    es.PointerDown(kScriptPointer, at);
    // Interactability is read between press and release, because the release may run handlers that
    // change or destroy the pressed object. With nothing pressed, the flag stays true.
    const PointerEventData* e = es.pointer(kScriptPointer);
    GameObject* pressed = e ? e->pointerPress.get() : nullptr;
    bool interactable = true;
    if (pressed)
        if (auto* s = pressed->GetComponent<Selectable>()) interactable = s->IsInteractable();
    es.PointerUp(kScriptPointer, at);
    // The pointer is removed before the result is judged, so a failed click leaves no scripted
    // pointer behind either.
    es.PointerRemove(kScriptPointer);
    if (!interactable) return Fail("\"" + go->name() + "\" is not interactable");
    return true;
}

bool UiQuery::Click(const std::string& path) {
    Error().clear();
    GameObject* go = FindOne(path);
    return go && Click(go);
}

bool UiQuery::Type(const std::string& path, const std::string& text, bool submit) {
    Error().clear();
    GameObject* go = FindOne(path);
    if (!go) return false;
    InputField* field = FindComponent<InputField>(go);
    if (!field) return Fail("\"" + path + "\" is not an input field");
    // A field that already has the focus is not clicked again. If the click fails, its own message
    // is kept.
    if (!field->isFocused() && !Click(field->gameObject())) return false;
    // A click can succeed without focusing this field, and the text below goes to the event system
    // rather than to the field, so the focus must be certain first.
    if (!field->isFocused()) return Fail("\"" + path + "\" did not take the focus");
    EventSystem& es = EventSystem::current();
    es.SubmitText(text);
    if (submit) es.SubmitKey(EditKey::Enter);
    return true;
}

bool UiQuery::SetSlider(const std::string& path, float value) {
    Error().clear();
    GameObject* go = FindOne(path);
    if (!go) return false;
    Slider* slider = FindComponent<Slider>(go);
    if (!slider) return Fail("\"" + path + "\" is not a slider");
    Vector2 at;
    // The value is set directly, without a drag, but the slider must still be one a player could
    // reach; the point itself is not used further.
    if (!Reachable(slider->gameObject(), at)) return false;
    if (!slider->IsInteractable() || !slider->isActiveAndEnabled()) return Fail("\"" + path + "\" is not interactable");
    slider->SetValue(value);
    return true;
}

bool UiQuery::SetToggle(const std::string& path, bool on) {
    Error().clear();
    GameObject* go = FindOne(path);
    if (!go) return false;
    Toggle* toggle = FindComponent<Toggle>(go);
    if (!toggle) return Fail("\"" + path + "\" is not a toggle");
    // Already in the wanted state, so this succeeds even if the toggle is hidden or covered.
    if (toggle->isOn() == on) return true;
    if (!Click(toggle->gameObject())) return false;
    // The click may land without changing the state, so the result is checked.
    if (toggle->isOn() != on) return Fail("\"" + path + "\" stayed " + (on ? "off" : "on"));
    return true;
}

std::string UiQuery::ReadText(GameObject* go) {
    if (!go) return {};
    // Order matters: the object's own components come before its descendants', and an input field
    // before a text, so a field yields its content rather than that of a label inside it.
    if (auto* f = go->GetComponent<InputField>()) return f->text();
    if (auto* t = go->GetComponent<Text>()) return t->text;
    if (auto* f = go->GetComponentInChildren<InputField>(true)) return f->text();
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->text;
    return {};
}

std::string UiQuery::ReadText(const std::string& path) {
    // An empty result can mean empty text or a failed lookup; lastError() tells them apart.
    Error().clear();
    return ReadText(FindOne(path));
}

bool UiQuery::IsVisible(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    bool onCanvas = false;
    // One zero x or y scale, or one disabled canvas, anywhere up the chain hides the object, and
    // at least one canvas must be found. Being covered or off screen is not considered here.
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Vector3& s = t->localScale();
        if (s.x == 0 || s.y == 0) return false;
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    }
    return onCanvas && CanvasGroup::EffectiveAlpha(go) > 0;
}

bool UiQuery::IsVisible(const std::string& path) {
    Error().clear();
    return IsVisible(FindOne(path));
}

namespace {

void DumpNode(std::ostringstream& out, const Transform* t, int depth, bool includeInactive) {
    GameObject* go = t->gameObject();
    // Returning here drops the whole subtree, not just this line.
    if (!includeInactive && !go->activeInHierarchy()) return;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name();
    std::string kinds;
    auto add = [&](const std::string& k) { kinds += (kinds.empty() ? "" : " ") + k; };
    char buf[64];
    if (auto* s = go->GetComponent<Slider>()) {
        std::snprintf(buf, sizeof buf, "%g", s->value());
        add(std::string("Slider=") + buf);
    }
    if (auto* tg = go->GetComponent<Toggle>()) add(std::string("Toggle=") + (tg->isOn() ? "on" : "off"));
    if (go->GetComponent<Button>()) add("Button");
    if (auto* f = go->GetComponent<InputField>()) add("InputField=\"" + f->text() + "\"");
    if (auto* sr = go->GetComponent<ScrollRect>()) {
        std::snprintf(buf, sizeof buf, "%.3g", sr->verticalNormalizedPosition());
        add(std::string("ScrollRect=") + buf);
    }
    if (auto* tx = go->GetComponent<Text>()) {
        // Cut to 40 characters and stripped of newlines, so that each text stays on its node's
        // line.
        std::string s = tx->text.substr(0, 40);
        for (char& c : s)
            if (c == '\n') c = ' ';
        add("Text=\"" + s + "\"");
    }
    if (go->GetComponent<Image>()) add("Image");
    if (go->GetComponent<RawImage>()) add("RawImage");
    if (auto* sel = go->GetComponent<Selectable>(); sel && !sel->IsInteractable()) add("(disabled)");
    if (!kinds.empty()) out << " [" << kinds << "]";
    if (!UiQuery::IsVisible(go)) out << " (hidden)";
    out << "\n";
    for (const Transform* c : t->children()) DumpNode(out, c, depth + 1, includeInactive);
}

}  // namespace

std::string UiQuery::Dump(bool includeInactive) {
    std::ostringstream out;
    if (!World::Exists()) return {};
    // Only root canvases start a dump; nested ones are reached through their parents and would
    // otherwise be printed twice.
    for (Canvas* c : FindObjectsOfType<Canvas>(true))
        if (c->isRootCanvas() && (includeInactive || c->isActiveAndEnabled()))
            DumpNode(out, c->transform(), 0, includeInactive);
    return out.str();
}

}  // namespace vk

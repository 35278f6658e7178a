// Canvases and their registry, the screen scale factor, canvas groups and the per-canvas raycaster.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInternal.h"

namespace vk {

// Finds which canvas heads a widget tree, computes its scale from the screen, and answers group
// and raycast questions by walking up the parents. Canvases register with the event system while
// enabled, and the sorted list of roots is built from that registry on each request. Disabled
// canvases and groups are passed over in these walks, so enabling or disabling one can change the
// root, the scale and the effective alpha of everything below it.
int Canvas::ScreenWidth() { return Screen::width(); }
int Canvas::ScreenHeight() { return Screen::height(); }

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        // The root has no enabled canvas above it, so this recursion goes one level deep.
        if (Canvas* r = rootCanvas()) return r->scaleFactor();
    }
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
    // Zero or negative sizes have no usable logarithm, and size() divides by the result, so the
    // scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // Blend in log space, so that doubling one side and halving the other cancels out.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    // A 3840x1080 screen against 1920x1080 gives logs 1 and 0; at a match of 0.5 the blend is 0.5
    // and the scale about 1.41.
    const float logScale = logW + (logH - logW) * Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logScale);
}

Vector2 Canvas::size() const {
    const float sf = scaleFactor();
    return {static_cast<float>(ScreenWidth()) / sf, static_cast<float>(ScreenHeight()) / sf};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // The walk does not stop at the first canvas found: the topmost enabled one wins, or this one
    // when there is none.
    const Canvas* root = this;
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

void Canvas::Awake() {
    ui::RectOf(gameObject());
    // Zero means no serial yet. It is given once and kept, so disabling and enabling a canvas does
    // not change its place among equal sorting orders.
    if (!serial_) serial_ = EventSystem::current().NextCanvasSerial();
}

void Canvas::OnEnable() {
    if (!serial_) serial_ = EventSystem::current().NextCanvasSerial();
    EventSystem::current().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* es = uiinternal::FindEventSystem()) es->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    if (auto* es = uiinternal::FindEventSystem()) es->RemoveCanvas(this);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    auto* es = uiinternal::FindEventSystem();
    if (!es) return;
    // Only the entries added here are sorted; what the caller already had in out keeps its place.
    const size_t base = out.size();
    for (Canvas* c : es->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Serials are unique, so the order is total and a plain sort (which needs no buffer) gives the stable result.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(base), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->serial() < b->serial();
    });
}

void Canvas::ForceUpdateCanvases() {
    // One list used as a stack, as the rebuild a canvas starts may update canvases again.
    static std::vector<Canvas*> roots;
    const size_t base = roots.size();
    RootCanvases(roots);
    // Indexing rather than iterators, since a nested call may grow the vector and move its
    // storage. That call shrinks it back to its own base, leaving the entries of this one intact.
    for (size_t i = base; i < roots.size(); ++i) LayoutRebuilder::Rebuild(roots[i]->transform());
    roots.resize(base);
}

void CanvasGroup::GroupsAbove(const GameObject* go, std::vector<const CanvasGroup*>& out) {
    out.clear();
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>()) out.push_back(g);
}

namespace {
// The enabled ones of `groups` (nearest first) until one ignores those above it; fn returns false to stop.
template <class F>
void ForGroupsIn(const std::vector<const CanvasGroup*>& groups, F&& fn) {
    for (const CanvasGroup* g : groups) {
        // A disabled group is skipped whole, its ignoreParentGroups included.
        if (!g->enabled()) continue;
        if (!fn(*g)) return;
        // Tested after fn, so the group that shuts out its parents still counts itself.
        if (g->ignoreParentGroups) return;
    }
}

template <class F>
void ForGroups(const GameObject* go, F&& fn) {
    // The vector is reused between calls to save allocations, so fn must not start another walk
    // with the same callable type.
    thread_local std::vector<const CanvasGroup*> groups;
    CanvasGroup::GroupsAbove(go, groups);
    ForGroupsIn(groups, fn);
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const std::vector<const CanvasGroup*>& groups) {
    bool ok = true;
    ForGroupsIn(groups, [&](const CanvasGroup& g) {
        if (!g.interactable) ok = false;
        return ok;
    });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        // Each group contributes, so the walk is not cut short: 0.5 inside 0.5 gives 0.25.
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    thread_local std::vector<const CanvasGroup*> groups;
    GroupsAbove(go, groups);
    return AllowsInteraction(groups);
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        // One blocking group settles the answer, and returning false ends the walk.
        if (!g.blocksRaycasts) ok = false;
        return ok;
    });
    return ok;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    Canvas* c = GetComponent<Canvas>();
    if (!c) c = GetComponentInParent<Canvas>();
    if (!c || !c->isActiveAndEnabled()) return;
    std::vector<RaycastResult> hits;
    // The search covers this object's subtree, but is given the root canvas even when the
    // raycaster sits on a nested one.
    uiinternal::RaycastSubtree(c->rootCanvas(), gameObject(), screenPoint, hits);
    out.insert(out.end(), hits.begin(), hits.end());
}

}  // namespace vk

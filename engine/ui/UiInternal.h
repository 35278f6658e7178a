// Internal to engine/ui: the walk over a canvas in drawing order that drawing, raycasts and queries share.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace vk::uiinternal {

inline EventSystem* FindEventSystem() { return World::Exists() ? World::Get().FindService<EventSystem>() : nullptr; }

struct WalkState {
    UiNode node;
    float alpha = 1;       // canvas-group alpha so far
    bool raycasts = true;  // canvas groups let pointers hit
    bool hasClip = false;  // a mask above limits drawing and hits
    Rect clip;             // screen pixels
};

// Screen-space bounds of a node's rectangle.
Rect ScreenBounds(const UiNode& n);
Rect Intersect(const Rect& a, const Rect& b);

// Visits the active part of a root canvas in drawing order (parents before children, siblings in order).
// enter(transform, state) returns whether to go below; leave(transform, state) follows the children.
template <class Enter, class Leave>
void WalkNode(const Transform* t, const WalkState& parentState, bool isRoot, Enter& enter, Leave& leave) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    WalkState s = parentState;
    if (!isRoot) {
        if (auto* c = go->GetComponent<Canvas>())
            if (!c->enabled()) return;
        s.node = RectTransformUtility::Child(parentState.node, t);
    }
    if (auto* g = go->GetComponent<CanvasGroup>()) {
        if (g->enabled()) {
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha;
                s.raycasts = g->blocksRaycasts;
            } else {
                s.alpha *= g->alpha;
                s.raycasts = s.raycasts && g->blocksRaycasts;
            }
        }
    }
    if (!enter(t, s)) return;
    WalkState childState = s;
    if (auto* m = go->GetComponent<RectMask2D>()) {
        if (m->enabled()) {
            const Rect b = ScreenBounds(s.node);
            childState.clip = childState.hasClip ? Intersect(childState.clip, b) : b;
            childState.hasClip = true;
        }
    }
    // Visitors only read and draw, so the child list stays as it is during the walk.
    const std::vector<Transform*>& children = t->children();
    for (size_t i = 0; i < children.size(); ++i) WalkNode(children[i], childState, false, enter, leave);
    leave(t, s);
}

template <class Enter, class Leave>
void Walk(const Canvas* root, Enter enter, Leave leave) {
    WalkState s;
    s.node = RectTransformUtility::CanvasRoot(root);
    WalkNode(root->transform(), s, true, enter, leave);
}

// Hits on one root canvas, front-most first; with `subtree`, only widgets inside it.
void RaycastCanvas(const Canvas* root, Vector2 screenPoint, std::vector<RaycastResult>& out,
                   const GameObject* subtree = nullptr);
inline void RaycastSubtree(const Canvas* root, const GameObject* subtree, Vector2 p, std::vector<RaycastResult>& out) {
    RaycastCanvas(root, p, out, subtree);
}

}  // namespace vk::uiinternal

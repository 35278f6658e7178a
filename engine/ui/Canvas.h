// Canvases (screen-space roots of widget trees, scaled with the screen), canvas groups and rectangular masks.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace vk {

struct RaycastResult;
class RectTransform;

// The root of a widget tree. A canvas with no canvas above it covers the screen; nested canvases are plain
// widgets of their parent canvas. Root canvases draw in ascending sortingOrder (ties: creation order).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    // Scale with screen size: one canvas unit is scaleFactor() screen pixels, chosen so that a layout made
    // for referenceResolution fits any screen (the log-blend of the width and height ratios by
    // matchWidthOrHeight, 0 = width, 1 = height). Constant pixel size: one unit is constantScaleFactor pixels.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // A camera for screen-space-camera canvases; kept for the game, drawing does not depend on it.
    Ref<Object> worldCamera;
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;

    float scaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale factor).
    Vector2 size() const;
    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Creation order among canvases, the tie-break of equal sorting orders.
    long long serial() const { return serial_; }

    // Root canvases that draw and take hits: active and enabled, in drawing order (back to front).
    static std::vector<Canvas*> RootCanvases();
    // The same, appended to `out`.
    static void RootCanvases(std::vector<Canvas*>& out);
    // The screen in pixels (vk::Screen, which the window keeps up to date).
    static int ScreenWidth();
    static int ScreenHeight();
    // Runs the layout of every canvas now (layout groups, content size fitters, scroll views' bounds).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    long long serial_ = 0;
};

// Fades and locks a whole subtree: alpha multiplies down the tree; interactable false makes every selectable
// below it non-interactable; blocksRaycasts false lets pointers pass through its widgets.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one do not affect its subtree.
    bool ignoreParentGroups = false;
    bool wantsFrameCallbacks() const override { return false; }

    // The product of the alphas of every group from `go` up (honouring ignoreParentGroups).
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    // The groups on `go` and the objects above it, nearest first (enabled or not), into `out`: what the
    // questions above read, kept by those who ask often while HierarchyVersion stays.
    static void GroupsAbove(const GameObject* go, std::vector<const CanvasGroup*>& out);
    // AllowsInteraction over groups found by GroupsAbove.
    static bool AllowsInteraction(const std::vector<const CanvasGroup*>& groups);
};

// Clips the drawing of its subtree, and the pointer hits on it, to its own rectangle.
class RectMask2D : public Component {
public:
    bool wantsFrameCallbacks() const override { return false; }
};

// Raycasts the widgets of one canvas (and its nested canvases): the per-canvas form of EventSystem::RaycastAll.
class GraphicRaycaster : public Component {
public:
    // Hits on this raycaster's canvas, front-most first, appended to `out`.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    bool wantsFrameCallbacks() const override { return false; }
};

}  // namespace vk

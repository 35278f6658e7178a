// Widget rectangles: anchors, pivot, anchored position and size under a parent rectangle, mapped to screen pixels.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace vk {

class Canvas;

// A 2D affine map p' = (a·x + c·y + tx, b·x + d·y + ty): from a widget's own space to screen pixels.
struct UiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this ∘ o: apply o first.
    UiMatrix operator*(const UiMatrix& o) const;
    // False (and `out` untouched) when the map collapses the plane, as a zero scale does.
    bool Inverse(UiMatrix& out) const;
    bool degenerate() const;
    // No rotation or shear: rectangles stay axis-aligned rectangles.
    bool axisAligned() const { return b == 0 && c == 0; }
    // Length of a unit step along the local x and y axes.
    float scaleX() const;
    float scaleY() const;

    static UiMatrix Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static UiMatrix Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise degrees, y up.
    static UiMatrix Rotate(float degrees);
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // Anchors are fractions of the parent rectangle; the pivot is a fraction of this one. anchoredPosition is
    // the pivot's offset from the anchor reference point; sizeDelta is the size beyond the anchors' span.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // This rectangle in its own space (canvas units, origin at the pivot, y up).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }

    // Edge offsets from the anchor corners, the other way of saying position and size.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along an axis, keeping the anchors and the pivot where they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one edge of the parent: anchored there, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the whole parent, less the given margins.
    void FillParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size at a point of the parent (anchors and pivot at `anchor`).
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // The root canvas this rectangle lies on (nullptr when it is on none).
    Canvas* canvas() const;
    // From this widget's own space to screen pixels (origin bottom-left, y up), through every parent's
    // anchors, pivot, scale and rotation.
    UiMatrix localToScreen() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 out[4]) const;
    // Axis-aligned bounds of the corners in screen pixels.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The point in this widget's own space under a screen point; false when the widget has collapsed to
    // nothing (zero scale) and no point maps back.
    bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;

    bool wantsFrameCallbacks() const override { return false; }
};

// Layout results of one node: its rectangle in its own space and the map to screen pixels.
struct UiNode {
    Rect rect;
    UiMatrix toScreen;
};

struct RectTransformUtility {
    // The node of `t`: its rectangle and screen map, computed from the root canvas down. A node without a
    // RectTransform fills its parent. A root canvas covers the screen.
    static UiNode Resolve(const Transform* t);
    // One step down: the node of child `t` inside the node `parent`.
    static UiNode Child(const UiNode& parent, const Transform* t);
    // The node of a root canvas.
    static UiNode CanvasRoot(const Canvas* canvas);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);
};

namespace ui {
// The RectTransform of an object, added when it has none yet.
RectTransform* RectOf(GameObject* go);
// A new widget object with a RectTransform under `parent` (a widget, a canvas or nothing).
GameObject* CreateWidget(const std::string& name, Transform* parent);
inline GameObject* CreateWidget(const std::string& name, GameObject* parent) {
    return CreateWidget(name, parent ? parent->transform() : nullptr);
}
}  // namespace ui

}  // namespace vk

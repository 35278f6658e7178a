// Widget rectangles resolved from the root canvas down, and their map to screen pixels.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace vk {

// Turns anchors, pivots, rotations and scales into rectangles and screen maps. Resolve finds the
// topmost enabled canvas, builds its node, then applies Child once per transform down to the one
// asked for. Nothing is cached, so a changed field shows in the next query, at the price of a walk
// through the ancestors each time. The queries on RectTransform all go through Resolve, and those
// that start from a screen point invert the resulting map. The setters only rewrite anchors,
// pivot, position and size.
UiMatrix UiMatrix::operator*(const UiMatrix& o) const {
    UiMatrix r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

// The determinant is the factor by which the map scales area. The limit matches the one in
// Inverse, so a map that is not degenerate can be inverted.
bool UiMatrix::degenerate() const { return std::fabs(a * d - b * c) < 1e-12f; }

bool UiMatrix::Inverse(UiMatrix& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    UiMatrix r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted linear part just computed, so it must follow those four lines. With scale
    // 2 and tx 10, r.a is 0.5 and r.tx is -5, which takes screen x 10 back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    out = r;
    return true;
}

// The length of the matrix column, so the sign of a mirrored axis is lost: a scale of -2 gives 2.
float UiMatrix::scaleX() const { return std::sqrt(a * a + b * b); }
float UiMatrix::scaleY() const { return std::sqrt(c * c + d * d); }

UiMatrix UiMatrix::Rotate(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

namespace {

// The widget's own map within its parent: to the pivot, then its rotation about Z, then its scale.
UiMatrix LocalMap(const Transform* t, Vector2 pivotPos) {
    // The rightmost factor acts on a point first: it is scaled, then turned, then moved to the
    // pivot position. Scale and rotation therefore work about the pivot.
    UiMatrix m = UiMatrix::Translate(pivotPos);
    const Quaternion& q = t->localRotation();
    if (q.z != 0 && (q.w != 1 || q.x != 0 || q.y != 0)) {
        // Only the turn about the view axis matters on a flat canvas.
        const float angle = 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
        m = m * UiMatrix::Rotate(angle);
    }
    const Vector3& s = t->localScale();
    if (s.x != 1 || s.y != 1) m = m * UiMatrix::Scale({s.x, s.y});
    return m;
}

// Keeps overwriting `root` on the way up, so the topmost enabled canvas wins. A canvas nested
// below it is laid out by Child like any other widget.
Canvas* RootCanvasOf(const Transform* t) {
    Canvas* root = nullptr;
    for (const Transform* p = t; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

}  // namespace

UiNode RectTransformUtility::CanvasRoot(const Canvas* canvas) {
    UiNode n;
    const Vector2 size = canvas->size();
    n.rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    const float sf = canvas->scaleFactor();
    const Vector2 screen = size * sf;
    // Canvas space has its origin at the centre, screen space at the bottom left. For a 960×540
    // canvas with factor 2, the corner (480, 270) maps to (1920, 1080).
    n.toScreen = UiMatrix::Translate(screen * 0.5f) * UiMatrix::Scale({sf, sf});
    n.toScreen = n.toScreen * LocalMap(canvas->transform(), {0, 0});
    return n;
}

UiNode RectTransformUtility::Child(const UiNode& parent, const Transform* t) {
    const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    Vector2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos{}, delta{};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    const Rect& pr = parent.rect;
    // Example along x: the parent spans -100 to 100, anchors are 0.5 and 1, pivot 0, position 10,
    // delta 20. Then a0 is 0, a1 is 100, the size is 120 and the pivot lands at 10 in the parent's
    // space.
    const Vector2 a0{pr.x + pr.width * aMin.x, pr.y + pr.height * aMin.y};
    const Vector2 a1{pr.x + pr.width * aMax.x, pr.y + pr.height * aMax.y};
    const Vector2 span = a1 - a0;
    const Vector2 size = span + delta;
    const Vector2 pivotPos = a0 + Vector2::Scale(span, pivot) + pos;
    UiNode n;
    // The pivot is the origin of the widget's own space, so the rectangle extends to both sides of
    // zero unless the pivot lies on an edge.
    n.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    n.toScreen = parent.toScreen * LocalMap(t, pivotPos);
    return n;
}

namespace {
// Down from `base` (the node of `top`) through each transform between it and t, without a list of them.
UiNode ResolveBelow(const UiNode& base, const Transform* top, const Transform* t) {
    // Off any canvas `top` is null, and the recursion ends when it runs past the topmost
    // transform.
    if (!t || t == top) return base;
    return RectTransformUtility::Child(ResolveBelow(base, top, t->parent()), t);
}
}  // namespace

UiNode RectTransformUtility::Resolve(const Transform* t) {
    Canvas* root = RootCanvasOf(t);
    const Transform* top = root ? root->transform() : nullptr;
    UiNode n;
    if (root) {
        n = CanvasRoot(root);
    } else {
        // Off any canvas: the screen itself is the parent, one unit to a pixel.
        const float w = static_cast<float>(Canvas::ScreenWidth()), h = static_cast<float>(Canvas::ScreenHeight());
        n.rect = Rect(0, 0, w, h);
        n.toScreen = UiMatrix{};
    }
    return ResolveBelow(n, top, t);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                              Vector2& local) {
    return rt && rt->ScreenToLocal(screenPoint, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint) {
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Rect RectTransform::rect() const { return RectTransformUtility::Resolve(transform()).rect; }

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}
// Moves the lower-left corner and leaves offsetMax as it was. With pivot 0.5, size delta 100 and
// position 0, setting -70 gives an offset of -20, a delta of 120 and a position of -10; the upper
// offset stays -10 + 60 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2::one() - pivot);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Transform* p = transform()->parent();
    float parentSize = 0;
    if (p)
        parentSize =
            i == 0 ? RectTransformUtility::Resolve(p).rect.width : RectTransformUtility::Resolve(p).rect.height;
    // The part of the size the anchors already supply. In a 400-wide parent with anchors 0.25 and
    // 0.75 the span is 200, so a size of 150 stores a delta of -50.
    const float span = (i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y) * parentSize;
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchorValue = end ? 1.0f : 0.0f;
    if (axis == 0) {
        anchorMin.x = anchorMax.x = anchorValue;
        sizeDelta.x = size;
        // Position is measured to the pivot, hence the pivot's share of the size. For the right
        // edge with inset 10, size 100 and pivot 0.5 it is -60, which puts the right side at -10.
        anchoredPosition.x = end ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchorValue;
        sizeDelta.y = size;
        anchoredPosition.y = end ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

void RectTransform::FillParent(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Unequal margins shift the centre. Left 10 and right 30 in a 200-wide parent give width 160
    // and position -10, so x runs from -90 to 70.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Canvas* RectTransform::canvas() const { return RootCanvasOf(transform()); }

UiMatrix RectTransform::localToScreen() const { return RectTransformUtility::Resolve(transform()).toScreen; }

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const UiNode n = RectTransformUtility::Resolve(transform());
    const Rect& r = n.rect;
    out[0] = n.toScreen.Apply({r.xMin(), r.yMin()});
    out[1] = n.toScreen.Apply({r.xMin(), r.yMax()});
    out[2] = n.toScreen.Apply({r.xMax(), r.yMax()});
    out[3] = n.toScreen.Apply({r.xMax(), r.yMin()});
}

Rect RectTransform::screenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::screenCenter() const {
    const UiNode n = RectTransformUtility::Resolve(transform());
    return n.toScreen.Apply(n.rect.center());
}

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
    UiMatrix inv;
    if (!localToScreen().Inverse(inv)) return false;
    local = inv.Apply(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const UiNode n = RectTransformUtility::Resolve(transform());
    UiMatrix inv;
    if (!n.toScreen.Inverse(inv)) return false;
    // Testing in the widget's own space follows a rotated widget's true outline, which the bounds
    // from screenRect would exceed.
    return n.rect.Contains(inv.Apply(screenPoint));
}

namespace ui {

RectTransform* RectOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

GameObject* CreateWidget(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(5);  // "UI"
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace ui

}  // namespace vk

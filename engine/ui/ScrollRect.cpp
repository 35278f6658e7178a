// Scroll views: bounds of content and viewport, dragging, the wheel, elastic ends, inertia, normalized position.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace vk {

namespace {
// Moves a content rectangle behind a viewport by changing its anchoredPosition. UpdateBounds
// measures both in the viewport's space, and CalculateOffset turns that into the correction needed
// to close a gap at an end. Drag and wheel handlers place the content directly; LateUpdate then
// springs it back, lets it coast, or samples its speed during a drag, and reports changes. Layout
// is rebuilt before bounds are measured for the wheel, for setting a normalized position and for
// each late update.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float MinOf(const Rect& r, int axis) { return axis == 0 ? r.xMin() : r.yMin(); }
float MaxOf(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

float RubberDelta(float overStretching, float viewSize) {
    // Approaches viewSize but never reaches it, so each further unit of drag moves the content
    // less. An overshoot of 100 in a view of 200 gives about 43, with the sign kept.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    // Without a viewport the scroll view's own rectangle serves, and RectOf adds one if the object
    // has none.
    return ui::RectOf(gameObject());
}

void ScrollRect::EnsureLayout() const {
    if (RectTransform* c = content.get()) LayoutRebuilder::Rebuild(c->transform());
}

// Returns false when there is no content or the view has collapsed; `view` is filled even then,
// and `cb` is left empty.
bool ScrollRect::UpdateBounds(Rect& view, Rect& cb) const {
    const UiNode vn = RectTransformUtility::Resolve(viewRect()->transform());
    view = vn.rect;
    cb = Rect();
    RectTransform* c = content.get();
    if (!c) return false;
    UiMatrix inv;
    if (!vn.toScreen.Inverse(inv)) return false;
    const UiNode cn = RectTransformUtility::Resolve(c->transform());
    const Rect& r = cn.rect;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector2& k : corners) {
        // Going through screen space accounts for any scale or rotation between content and view.
        const Vector2 p = inv.Apply(cn.toScreen.Apply(k));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    cb = Rect::MinMaxRect(x0, y0, x1, y1);
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 size = cb.size(), center = cb.center();
    const Vector2 excess = view.size() - size;
    if (excess.x > 0) {
        // Keeps the side the pivot points to in place while the bounds grow. Vertically, content
        // from 50 to 150 with pivot 1 in a view from -150 to 150 has its centre moved from 100 to
        // 0, so its bounds match the view and no correction arises.
        center.x -= excess.x * (c->pivot.x - 0.5f);
        size.x = view.width;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (c->pivot.y - 0.5f);
        size.y = view.height;
    }
    cb = Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, cb;
    if (!UpdateBounds(view, cb)) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        // `delta` is a move not yet made, so callers can test a position before applying it.
        const float mn = MinOf(cb, axis) + Get(delta, axis), mx = MaxOf(cb, axis) + Get(delta, axis);
        const float maxOffset = MaxOf(view, axis) - mx;
        const float minOffset = MinOf(view, axis) - mn;
        if (axis == 0) {
            // A negative minOffset is a gap at the low end: view minimum 0 and content minimum 20
            // give -20, which pulls the content back. The small tolerance ignores rounding noise.
            if (minOffset < -0.001f)
                offset.x = minOffset;
            else if (maxOffset > 0.001f)
                offset.x = maxOffset;
        } else {
            if (maxOffset > 0.001f)
                offset.y = maxOffset;
            else if (minOffset < -0.001f)
                offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // An axis that does not scroll keeps its present position, whatever the caller computed.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view, cb;
    UpdateBounds(view, cb);
    // Nothing is hidden here, and the division below could be by zero, so the answer is just one
    // end or the other. Otherwise 0 is the bottom and 1 the top: view 0 to 100 over content -50 to
    // 250 gives 50 / 200 = 0.25.
    if (cb.height <= view.height) return view.yMin() > cb.yMin() ? 1.0f : 0.0f;
    return (view.yMin() - cb.yMin()) / (cb.height - view.height);
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view, cb;
    UpdateBounds(view, cb);
    if (cb.width <= view.width) return view.xMin() > cb.xMin() ? 1.0f : 0.0f;
    return (view.xMin() - cb.xMin()) / (cb.width - view.width);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    EnsureLayout();
    Rect view, cb;
    if (!UpdateBounds(view, cb)) return;
    const float hidden = SizeOf(cb, axis) - SizeOf(view, axis);
    // Inverse of the getters. With view 0 to 100, content -50 to 250 and value 1, the content
    // minimum must be -200, so the position changes by -150 and the tops meet.
    const float contentMin = MinOf(view, axis) - value * hidden;
    const float newPos = Get(c->anchoredPosition, axis) + contentMin - MinOf(cb, axis);
    // A negligible change is skipped, which also leaves the current velocity alone.
    if (std::fabs(Get(c->anchoredPosition, axis) - newPos) > 0.01f) {
        At(c->anchoredPosition, axis) = newPos;
        At(velocity_, axis) = 0;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Pressing on coasting content stops it, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!viewRect()->ScreenToLocal(e.position, local)) return;
    pointerStartLocalCursor_ = local;
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !content) return;
    Vector2 local;
    if (!viewRect()->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so rounding and end
    // corrections do not build up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view, cb;
        UpdateBounds(view, cb);
        // The full correction has already put the content at its end; this gives back a damped
        // part of the overshoot. Pulled 100 too far in a 200-wide view, it rests about 43 past the
        // end.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    EnsureLayout();
    Vector2 delta = e.scrollDelta;
    // Wheel up shows what is above.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel
        // still moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may pass its end here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

// The first LateUpdate after enabling only records a baseline and raises no event.
void ScrollRect::OnEnable() { havePrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    EnsureLayout();
    // A view scaled to nothing (a panel shrunk away) has no bounds to hold the content to: leave it where it is
    // rather than chase an offset measured against a point.
    Rect view, cb;
    if (!UpdateBounds(view, cb)) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                // Past an end the spring replaces inertia on this axis. It starts from the current
                // velocity, so a fling runs smoothly into the return.
                At(position, axis) = Mathf::SmoothDamp(Get(c->anchoredPosition, axis),
                                                       Get(c->anchoredPosition, axis) + Get(offset, axis), speed,
                                                       elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // The rate is the share of speed kept per second, so the result does not depend on
                // frame length: with 0.25, a half-second step keeps 0.5 and two of them keep 0.25.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(Get(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += Get(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Needs prevPosition_ from the last frame, so it must run before that is updated below.
        // Blending evens out jerky pointer steps, and the result is the speed the content coasts
        // with after release.
        const Vector2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    // The content may have moved since the first measurement, and the comparison needs the final
    // bounds.
    UpdateBounds(view, cb);
    if (!havePrev_ || view != prevViewBounds_ || cb != prevContentBounds_ || c->anchoredPosition != prevPosition_) {
        if (havePrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = view;
        prevContentBounds_ = cb;
        prevPosition_ = c->anchoredPosition;
        havePrev_ = true;
    }
}

void ScrollRect::PaintOverlay(UiPainter& p) {
    if (!showScrollIndicator || !vertical || !content) return;
    Rect view, cb;
    UpdateBounds(view, cb);
    if (cb.height <= view.height + 0.5f) return;
    const Rect r = p.rect();
    const float trackH = r.height - 16;
    // The thumb shows the visible share but stays at least 36 long. On a track of 200 with a view
    // of 200, content of 800 gives 50, while content of 2000 would give 20 and gets 36.
    const float thumbH = std::max(36.0f, trackH * view.height / cb.height);
    // Elastic overshoot takes the value outside 0 to 1; clamping keeps the thumb on its track.
    const float n = Mathf::Clamp01(verticalNormalizedPosition());
    const float y = r.yMin() + 8 + (trackH - thumbH) * n;
    const Rect thumb(r.xMax() - 10, y, 5, thumbH);
    p.FillRect(Rect(r.xMax() - 10, r.yMin() + 8, 5, trackH), indicatorColor.WithAlpha(indicatorColor.a * 0.25f), 2.5f);
    p.FillRect(thumb, indicatorColor, 2.5f);
}

}  // namespace vk

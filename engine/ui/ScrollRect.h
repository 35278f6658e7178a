// Scroll views: content moved inside a viewport by dragging and by the wheel, with clamping and inertia.
#pragma once
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace vk {

class RectTransform;
class UiPainter;

// Moves `content` (a child of the viewport) so the part of it in view follows the pointer. The normalized
// position is 0 at the bottom (or left) end and 1 at the top (or right).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IPaintOverlay {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 60;
    // Draws a thin position indicator at the right edge when the content overflows.
    bool showScrollIndicator = true;
    Color indicatorColor{1, 1, 1, 0.35f};
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // The indicator, drawn over the content.
    void PaintOverlay(UiPainter& painter) override;

private:
    RectTransform* viewRect() const;
    // Bounds of the viewport and of the content, in the viewport's space; false while the view is scaled to
    // nothing, when there are none.
    bool UpdateBounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void EnsureLayout() const;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocalCursor_{};
    Vector2 contentStartPosition_{};
    Vector2 prevPosition_{};
    Rect prevContentBounds_{};
    Rect prevViewBounds_{};
    bool havePrev_ = false;
};

}  // namespace vk

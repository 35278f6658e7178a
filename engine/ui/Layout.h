// Automatic layout: size hints of widgets, horizontal and vertical layout groups, content size fitters.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace vk {

// The nine alignment points of a box, upper row first.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Size hints a component gives to the layout of its object. A negative value says "no opinion"; among the
// hints of one object the highest layoutPriority with an opinion wins, ties take the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before any hint is read along the axis, so groups can sum their children.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Components that place or size rectangles; called top-down, horizontal pass before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Hand-set size hints for an object, overriding what its other components say.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayoutFlag = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    bool ignoreLayout() const override { return ignoreLayoutFlag; }
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    bool wantsFrameCallbacks() const override { return false; }
};

struct LayoutUtility {
    // axis 0 = horizontal, 1 = vertical. Preferred is never below min.
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    static float GetMinWidth(const RectTransform* rt) { return GetMinSize(rt, 0); }
    static float GetPreferredWidth(const RectTransform* rt) { return GetPreferredSize(rt, 0); }
    static float GetMinHeight(const RectTransform* rt) { return GetMinSize(rt, 1); }
    static float GetPreferredHeight(const RectTransform* rt) { return GetPreferredSize(rt, 1); }
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the layout groups: arranges the active children that do not ignore layout.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    bool wantsFrameCallbacks() const override { return false; }

    // The children the group arranges, in sibling order: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> rectChildren() const;
    // The same into `out`, reusing its storage.
    void rectChildren(std::vector<RectTransform*>& out) const;

protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The same, for a group whose size along the axis is already known.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float availableSpace) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size, float scaleFactor);
    static void SetChildAlongAxis(RectTransform* rt, int axis, float pos, float scaleFactor);
    float totalMin_[2]{0, 0}, totalPreferred_[2]{0, 0}, totalFlexible_[2]{0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Control: the group sets the children's sizes from their hints. Force expand: children share the
    // spare room as if every one were flexible.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Use the children's scale when placing them (a half-scaled child takes half the room).
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
    // The children's hints as the last calculation along each axis read them, reused when placing.
    struct ChildSizes {
        RectTransform* child;
        float min, preferred, flexible;
    };
    std::vector<ChildSizes> sizes_[2];
    // Working lists of one pass, kept so a layout rebuilt every frame allocates nothing.
    std::vector<RectTransform*> children_;
    std::vector<ChildSizes> placing_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Sizes its own rectangle to the min or preferred size its components report (a list's content, say).
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    void HandleAxis(int axis);
};

struct LayoutRebuilder {
    // Lays out the subtree under `root` at once: hints bottom-up, then placement top-down, horizontally and
    // then vertically (so wrapped text knows its width before it reports its height).
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    static void Rebuild(Transform* root);
};

}  // namespace vk

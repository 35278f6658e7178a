// Layout hints, the horizontal and vertical layout groups, content size fitters and the layout pass.
#include "engine/ui/Layout.h"
#include <algorithm>
#include <functional>

namespace vk {

namespace {

float Get(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool Counts(const Component* c) { return c->enabled(); }

// The winning hint of an object: highest priority with an opinion, ties to the largest value.
float LayoutProperty(const RectTransform* rt, float (ILayoutElement::*prop)() const, float fallback) {
    if (!rt) return fallback;
    float value = fallback;
    int maxPriority = -1000000;
    bool any = false;
    for (auto& c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Counts(c.get())) continue;
        const float v = (e->*prop)();
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (!any || p > maxPriority) {
            maxPriority = p;
            value = v;
            any = true;
        } else if (p == maxPriority && v > value) {
            value = v;
        }
    }
    return value;
}

bool IgnoresLayout(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()))
            if (Counts(c.get()) && i->ignoreLayout()) return true;
    return false;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(GetMinSize(rt, axis),
                    LayoutProperty(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || IgnoresLayout(go)) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const Rect r = ui::RectOf(gameObject())->rect();
    const float available = axis == 0 ? r.width : r.height;
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Children are anchored to the group's top-left corner and placed down and to the right from there.
void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size, float scaleFactor) {
    if (!rt) return;
    At(rt->anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    At(rt->anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    At(rt->sizeDelta, axis) = size;
    const float p = Get(rt->pivot, axis);
    At(rt->anchoredPosition, axis) = axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float scaleFactor) {
    if (!rt) return;
    SetChildAlongAxis(rt, axis, pos, Get(rt->sizeDelta, axis), scaleFactor);
}

// ---------------------------------------------------------------- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (!controlSize) {
        min = Get(child->sizeDelta, axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = axis == 0 ? child->transform()->localScale().x : child->transform()->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = ui::RectOf(gameObject())->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    auto scaleOf = [&](RectTransform* c) {
        if (!useScale) return 1.0f;
        return axis == 0 ? c->transform()->localScale().x : c->transform()->localScale().y;
    };
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scaleFactor = scaleOf(child);
            const float requiredSpace = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace, scaleFactor);
            } else {
                const float offsetInCell = (requiredSpace - Get(child->sizeDelta, axis)) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell, scaleFactor);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    const float surplusSpace = size - totalPreferred_[axis];
    if (surplusSpace > 0) {
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplusSpace / totalFlexible_[axis];
    }
    float minMaxLerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scaleFactor = scaleOf(child);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scaleFactor);
        } else {
            const float offsetInCell = (childSize - Get(child->sizeDelta, axis)) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scaleFactor);
        }
        pos += childSize * scaleFactor + spacing;
    }
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::HandleAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rt = ui::RectOf(gameObject());
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleAxis(1); }

// ---------------------------------------------------------------- LayoutRebuilder

namespace {

template <class F>
void PostOrder(Transform* t, F& fn) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    for (Transform* c : t->children()) PostOrder(c, fn);
    fn(go);
}

template <class F>
void PreOrder(Transform* t, F& fn) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    fn(go);
    for (Transform* c : t->children()) PreOrder(c, fn);
}

// Whether any object in the tree has a layout controller, so that plain trees cost one walk.
bool HasControllers(Transform* t) {
    if (!t->gameObject()->activeSelf()) return false;
    for (auto& c : t->gameObject()->components())
        if (dynamic_cast<ILayoutController*>(c.get())) return true;
    for (Transform* c : t->children())
        if (HasControllers(c)) return true;
    return false;
}

}  // namespace

void LayoutRebuilder::Rebuild(Transform* root) {
    if (!root || !root->gameObject()->activeInHierarchy() || !HasControllers(root)) return;
    for (int axis = 0; axis < 2; ++axis) {
        auto calc = [axis](GameObject* go) {
            for (auto& c : go->components())
                if (auto* e = dynamic_cast<ILayoutElement*>(c.get()))
                    if (c->enabled()) axis == 0 ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
        };
        PostOrder(root, calc);
        // Fitters size an object before its own group places the children inside it.
        auto set = [axis](GameObject* go) {
            std::vector<ILayoutController*> selfFirst, groups;
            for (auto& c : go->components()) {
                auto* lc = dynamic_cast<ILayoutController*>(c.get());
                if (!lc || !c->enabled()) continue;
                (dynamic_cast<LayoutGroup*>(c.get()) ? groups : selfFirst).push_back(lc);
            }
            for (auto* lc : selfFirst) axis == 0 ? lc->SetLayoutHorizontal() : lc->SetLayoutVertical();
            for (auto* lc : groups) axis == 0 ? lc->SetLayoutHorizontal() : lc->SetLayoutVertical();
        };
        PreOrder(root, set);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) Rebuild(root->transform());
}

}  // namespace vk

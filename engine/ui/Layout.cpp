// Layout hints, the horizontal and vertical layout groups, content size fitters and the layout pass.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/ui/LayoutInputs.h"

namespace vk {

namespace {

float Get(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// Returns a reference, so an assignment through it writes straight into the anchor, size or
// position it was given.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A disabled component neither gives hints nor takes its object out of the layout.
bool Counts(const Component* c) { return c->enabled(); }

// The winning hint of an object: highest priority with an opinion, ties to the largest value.
float LayoutProperty(const RectTransform* rt, float (ILayoutElement::*prop)() const, float fallback) {
    if (!rt) return fallback;
    float value = fallback;
    int maxPriority = -1000000;
    bool any = false;
    for (auto& c : rt->gameObject()->components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e || !Counts(c.get())) continue;
        const float v = (e->*prop)();
        // Negative hints drop out before priorities are compared, so a strong component without an
        // opinion hides nothing. A LayoutElement at priority 1 with minWidth -1 beside a group at
        // priority 0 reporting 80 yields 80.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        // The first opinion replaces the fallback whatever its priority; after that only a higher
        // priority, or a larger value at the same one, takes over.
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

// One enabled ignorer that says yes is enough; the others cannot overrule it.
bool IgnoresLayout(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* i = ComponentCast<ILayoutIgnorer>(c.get()))
            if (Counts(c.get()) && i->ignoreLayout()) return true;
    return false;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

// Min and preferred may be won by different components, so the larger is taken: min 100 with
// preferred 60 gives 100. The placing code interpolates from min up to preferred and counts on
// this order.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(
        GetMinSize(rt, axis),
        LayoutProperty(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    rectChildren(out);
    return out;
}

void LayoutGroup::rectChildren(std::vector<RectTransform*>& out) const {
    // Clearing keeps the capacity, so a list passed in again on the next pass need not allocate.
    out.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        // Tests the child's own flag, not its ancestors'; a hidden child takes neither room nor
        // spacing.
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || IgnoresLayout(go)) continue;
        out.push_back(rt);
    }
}

// These totals are what the group's own minWidth, preferredWidth and the rest return, which is how
// a nested group reports its size to the group above it.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// Relies on TextAnchor listing three columns per row: the remainder is the column and the quotient
// the row, each mapped to 0, 0.5 or 1. MiddleRight is 5, so it gives 2 * 0.5 = 1 horizontally and
// 1 * 0.5 = 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const Rect r = ui::RectOf(gameObject())->rect();
    return GetStartOffset(axis, requiredSpaceWithoutPadding, axis == 0 ? r.width : r.height);
}

// Leading padding plus the aligned share of the spare room. With 200 available, padding 10 on each
// side and content of 100, the surplus is 80 and centering starts at 10 + 40 = 50. When the
// content does not fit, the surplus is negative, and centered or far-side alignment moves the
// start back before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Children are anchored to the group's top-left corner and placed down and to the right from there.
void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size, float scaleFactor) {
    if (!rt) return;
    // Both anchors go to the same point, which makes sizeDelta the size itself rather than a
    // difference from the parent's size. The vertical anchor is 1 because y grows upward and the
    // top edge is at 1.
    At(rt->anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    At(rt->anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    At(rt->sizeDelta, axis) = size;
    const float p = Get(rt->pivot, axis);
    // anchoredPosition places the pivot, so the distance from the near edge to the pivot is added,
    // scaled because the child scales about its pivot. Vertically the sign flips: pos 10, size 40,
    // pivot 0.5 and scale 1 give -10 - 20 = -30.
    At(rt->anchoredPosition, axis) = axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1.0f - p) * scaleFactor;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float scaleFactor) {
    if (!rt) return;
    // Keeps the child's size by passing its current sizeDelta back in; only the anchors and
    // position change.
    SetChildAlongAxis(rt, axis, pos, Get(rt->sizeDelta, axis), scaleFactor);
}

// ---------------------------------------------------------------- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // A child whose size the group does not control counts as rigid: its current size is both min
    // and preferred, and its own hints are not read.
    if (!controlSize) {
        min = Get(child->sizeDelta, axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises flexible to at least 1 without lowering a larger value, so a child with weight 3
    // still gets three times the share of one with no weight.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Turns the children's hints into the group's own totals for one axis and keeps each child's hints
// for SetChildrenAlongAxis. Children must already hold their hints for this axis, so nested groups
// are calculated first.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True on the axis across the stacking direction: the vertical axis of a horizontal group and
    // the horizontal axis of a vertical one.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    rectChildren(children_);
    const auto& children = children_;
    sizes_[axis].clear();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Stored before scaling, because placing applies the scale itself; storing scaled values
        // would apply it twice.
        sizes_[axis].push_back({child, min, preferred, flexible});
        if (useScale) {
            const float s = axis == 0 ? child->transform()->localScale().x : child->transform()->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the stack the children lie side by side, so the group needs only as much as
            // its largest child plus padding.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, one more than there are gaps. Three children of
    // 50 with spacing 10 and padding 20 come to 20 + 180 - 10 = 190. An empty group added none, so
    // nothing is taken off.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children along one axis from the group's current size, using the totals CalcAlongAxis
// left for that axis. The group's own size must be final by then, which is why parents are placed
// before their children.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = ui::RectOf(gameObject())->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    // The hints read by the calculation just before, unless the children changed since.
    rectChildren(children_);
    const auto& children = children_;
    std::vector<ChildSizes>& sizes = placing_;
    // Works on a copy, since the reversal below would otherwise leave the stored hints out of
    // sibling order and fail the next comparison.
    sizes.assign(sizes_[axis].begin(), sizes_[axis].end());
    // Compares the children and their order only; a hint that changed on the same child since the
    // calculation is not noticed here.
    bool fresh = sizes.size() == children.size();
    for (size_t i = 0; fresh && i < children.size(); ++i) fresh = sizes[i].child == children[i];
    if (!fresh) {
        sizes.clear();
        for (RectTransform* child : children) {
            ChildSizes cs{child, 0, 0, 0};
            GetChildSizes(child, axis, controlSize, forceExpand, cs.min, cs.preferred, cs.flexible);
            sizes.push_back(cs);
        }
    }
    // Must follow the comparison with the children, which is made in sibling order.
    if (reverseArrangement) std::reverse(sizes.begin(), sizes.end());
    auto scaleOf = [&](RectTransform* c) {
        if (!useScale) return 1.0f;
        return axis == 0 ? c->transform()->localScale().x : c->transform()->localScale().y;
    };
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (const ChildSizes& cs : sizes) {
            RectTransform* child = cs.child;
            const float min = cs.min, preferred = cs.preferred, flexible = cs.flexible;
            const float scaleFactor = scaleOf(child);
            // The child gets the inner size, but no less than its min and, unless flexible, no
            // more than its preferred size. With 100 inside, min 20 and preferred 60 it gets 60,
            // or 100 if flexible; a min of 150 overflows. The inner std::max keeps the upper bound
            // from falling below the lower, which std::clamp requires.
            const float requiredSpace = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor, size);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace, scaleFactor);
            } else {
                // The child keeps its size and is aligned inside the room reserved for it: a 60
                // wide child in a cell of 100 moves by 20 when centered.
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
        // With nobody to take the spare room, the whole row is aligned as a block. Padding is
        // subtracted because GetStartOffset adds it again.
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()),
                                 size);
        else if (totalFlexible_[axis] > 0)
            itemFlexibleMultiplier = surplusSpace / totalFlexible_[axis];
    }
    float minMaxLerp = 0;
    // Between total min and total preferred, all children shrink by the same fraction: totals of
    // 100 and 200 in a size of 150 give 0.5, so each sits halfway between its own min and
    // preferred. Less room than the min clamps to 0 and the row overflows; more than preferred
    // clamps to 1. Equal totals are skipped to avoid dividing by zero.
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (const ChildSizes& cs : sizes) {
        RectTransform* child = cs.child;
        const float min = cs.min, preferred = cs.preferred, flexible = cs.flexible;
        const float scaleFactor = scaleOf(child);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scaleFactor);
        } else {
            const float offsetInCell = (childSize - Get(child->sizeDelta, axis)) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scaleFactor);
        }
        // childSize is unscaled, so the scale is applied here to advance by the room the child
        // really takes, matching the scaled totals.
        pos += childSize * scaleFactor + spacing;
    }
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::HandleAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    // Leaves the size on this axis to whoever else sets it.
    if (fit == FitMode::Unconstrained) return;
    RectTransform* rt = ui::RectOf(gameObject());
    // Reads the hints of the fitter's own object, so a group beside it must have calculated this
    // axis already; RunPass sees to that.
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleAxis(1); }

// ---------------------------------------------------------------- LayoutRebuilder

namespace {

// Finishes the horizontal axis before any vertical hint is calculated, since heights may depend on
// final widths. The controllers come parents first, so walking the list backwards reaches children
// before parents.
void RunPass(const std::vector<uiinternal::LayoutController>& controllers) {
    for (int axis = 0; axis < 2; ++axis) {
        // Hints bottom-up: every child group before its parent.
        for (size_t i = controllers.size(); i-- > 0;)
            if (LayoutGroup* g = controllers[i].group)
                axis == 0 ? g->CalculateLayoutInputHorizontal() : g->CalculateLayoutInputVertical();
        // Forward order: a parent sizes its child before the child's own group divides that size.
        // On one object, controllers that are not groups stand ahead of the groups, so a fitter
        // sets the size before the children are placed in it.
        for (const uiinternal::LayoutController& c : controllers)
            axis == 0 ? c.controller->SetLayoutHorizontal() : c.controller->SetLayoutVertical();
    }
}

// What the last pass from one root found and left. A pass is a function of the values it reads; when it left
// them as it found them, they are its fixed point, and while they stay so another pass would change nothing.
// So the pass runs again only when something it reads differs (a size, an anchor, a text, an object shown or
// hidden, a child added) or when the last pass still moved something.
struct Memo {
    const Transform* root = nullptr;
    unsigned long long hierarchy = ~0ull;  // the HierarchyVersion the shape was gathered at
    // The last pass changed none of the recorded values, so it may be skipped while they still
    // match.
    bool settled = false;
    // Set while a pass is using this memo's shape and buffers; a nested rebuild must not touch
    // them.
    bool busy = false;
    unsigned long long lastUse = 0;
    // `shape` is the one in use; `fresh` receives a new gathering to compare and swaps places with
    // it if they differ.
    uiinternal::LayoutInputs shape, fresh;
    // `inputs` holds the values after the last pass, `scratch` those from just before it.
    std::vector<unsigned char> inputs, scratch;
};

// Roots rebuilt lately (the canvases, the scroll views' contents); the least lately used gives way.
constexpr size_t kMaxMemos = 64;

// Finds or assigns the memo of a root. Returns null when that root is already being rebuilt, which
// tells the caller to run without one.
Memo* MemoFor(const Transform* root) {
    // Held by pointer so that a memo in use stays put when a nested rebuild of another root makes
    // the vector grow.
    static std::vector<std::unique_ptr<Memo>> memos;
    static unsigned long long clock = 0;
    ++clock;
    Memo* oldest = nullptr;
    for (auto& m : memos) {
        if (m->root == root) {
            m->lastUse = clock;
            return m->busy ? nullptr : m.get();
        }
        // Busy memos are never candidates; if all are busy, the list grows past its limit instead.
        if (!m->busy && (!oldest || m->lastUse < oldest->lastUse)) oldest = m.get();
    }
    // A memo that gives way keeps its buffers for the new root.
    if (memos.size() < kMaxMemos || !oldest) {
        memos.push_back(std::make_unique<Memo>());
        oldest = memos.back().get();
    }
    oldest->root = root;
    // No gathering has this version yet, so the next rebuild gathers the new root's shape instead
    // of using the previous root's.
    oldest->hierarchy = ~0ull;
    oldest->settled = false;
    oldest->lastUse = clock;
    return oldest;
}

// A pass from inside a pass over the same root, or one asked for outright.
void RunPlainPass(Transform* root) {
    uiinternal::LayoutInputs shape;
    // Gathers into a local shape, leaving any memo of the same root untouched.
    shape.Gather(root);
    RunPass(shape.controllers());
}

}  // namespace

void LayoutRebuilder::Rebuild(Transform* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    Memo* m = MemoFor(root);
    if (!m) return RunPlainPass(root);
    m->busy = true;
    if (m->hierarchy != HierarchyVersion()) {
        m->fresh.Gather(root);
        // The version also moves for changes that leave this root's shape alone; when the
        // gathering comes out equal, the settled state survives and the pass can still be skipped.
        if (!(m->fresh == m->shape)) {
            std::swap(m->fresh, m->shape);
            m->settled = false;
        }
        m->hierarchy = HierarchyVersion();
    }
    // Match runs only for a settled memo; an unsettled one goes straight to the pass.
    if (!(m->settled && m->shape.Match(root, m->inputs))) {
        m->shape.Capture(root, m->scratch);
        RunPass(m->shape.controllers());
        m->shape.Capture(root, m->inputs);
        // Equal records before and after mean the pass reached its fixed point. If the first
        // rebuild moves a child from 0 to 50, the records differ; the second runs again, changes
        // nothing and settles; the third is skipped. It never settles with a controller whose
        // inputs are not recorded, or if the hierarchy changed during the pass.
        m->settled = m->shape.comparable() && m->inputs == m->scratch && m->hierarchy == HierarchyVersion();
    }
    m->busy = false;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    // Runs even when nothing changed and does not update the memo; a later Rebuild notices any
    // values moved here when it compares its record.
    if (root && root->gameObject()->activeInHierarchy()) RunPlainPass(root->transform());
}

}  // namespace vk

// What a layout pass over a subtree reads: its controllers, the objects they measure and place, and their values.
#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"

namespace vk {
class Text;
}

namespace vk::uiinternal {

struct LayoutController {
    Component* component;
    ILayoutController* controller;
    LayoutGroup* group;  // also a layout element whose hints sum its children
    bool operator==(const LayoutController&) const = default;
};

// The shape of a tree as its layout sees it. It holds as long as nothing in the tree is activated,
// deactivated, added, removed, reordered, enabled or disabled (HierarchyVersion tells); the values it points
// at (rectangles, scales, texts, hints, settings) are read afresh by Capture and Match.
class LayoutInputs {
public:
    // Every enabled controller of the active tree under `root`, parents before children (on one object, fitters
    // before groups: a fitter sizes the object before its group places the children in it), and the objects
    // whose rectangles and hints they read: theirs, their groups' children, and every object above those.
    void Gather(Transform* root);
    const std::vector<LayoutController>& controllers() const { return controllers_; }
    // False when a controller of a kind not known here takes part, whose inputs cannot be compared.
    bool comparable() const { return comparable_; }
    bool operator==(const LayoutInputs& o) const {
        return controllers_ == o.controllers_ && nodes_ == o.nodes_ && parts_ == o.parts_ && comparable_ == o.comparable_;
    }

    // The values the pass reads, written into `out` (reusing its storage); the root's and its parent's
    // rectangles come first, as everything below is measured inside them.
    void Capture(const Transform* root, std::vector<unsigned char>& out) const;
    // Whether Capture would write `recorded` now; stops at the first difference.
    bool Match(const Transform* root, const std::vector<unsigned char>& recorded) const;

private:
    struct Part {
        const Text* text;
        const ILayoutElement* element;  // other than a text or a group
        const HorizontalOrVerticalLayoutGroup* group;
        const ContentSizeFitter* fitter;
        const ILayoutIgnorer* ignorer;
        bool enabled;
        bool operator==(const Part&) const = default;
    };
    struct Node {
        const Transform* transform;
        const RectTransform* rect;
        size_t firstPart, partCount;
        bool operator==(const Node&) const = default;
    };
    // An active object met on the way down: whether it holds a controller or a group, and whether the pass
    // reads it.
    struct Seen {
        Transform* transform;
        size_t parent;
        bool controlled, grouped, read;
    };
    void Walk(Transform* t, size_t parent);
    template <class Sink>
    void Put(Sink& w, const Transform* root) const;

    std::vector<LayoutController> controllers_;
    std::vector<Node> nodes_;
    std::vector<Part> parts_;
    std::vector<Seen> seen_;
    bool comparable_ = true;
};

}  // namespace vk::uiinternal

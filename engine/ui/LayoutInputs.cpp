// The shape of a tree as its layout sees it, and the flat record of the values a pass over it reads.
#include "engine/ui/LayoutInputs.h"

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vk::uiinternal {

namespace {

// The layout roles of one class, found once per class: where each part lies in its objects, or kNotA.
struct Roles {
    std::ptrdiff_t controller = detail::kNotA, layoutGroup = detail::kNotA, group = detail::kNotA,
                   fitter = detail::kNotA, text = detail::kNotA, element = detail::kNotA, ignorer = detail::kNotA;
    bool any = false;  // has a role the pass reads besides being a controller
};

const Roles& RolesOf(Component* c) {
    thread_local detail::TypeTable<Roles> table;
    const std::type_info* type = &typeid(*c);
    if (const Roles* r = table.Find(type)) return *r;
    Roles r;
    r.controller = detail::OffsetOf<ILayoutController>(c);
    r.layoutGroup = detail::OffsetOf<LayoutGroup>(c);
    r.group = detail::OffsetOf<HorizontalOrVerticalLayoutGroup>(c);
    r.fitter = detail::OffsetOf<ContentSizeFitter>(c);
    r.text = detail::OffsetOf<Text>(c);
    // A group's own hints are sums of its children's, worked out by the pass itself.
    if (r.layoutGroup == detail::kNotA && r.text == detail::kNotA) r.element = detail::OffsetOf<ILayoutElement>(c);
    r.ignorer = detail::OffsetOf<ILayoutIgnorer>(c);
    r.any = r.group != detail::kNotA || r.fitter != detail::kNotA || r.text != detail::kNotA ||
            r.element != detail::kNotA || r.ignorer != detail::kNotA;
    table.Insert(type, r);
    return *table.Find(type);
}

template <class T>
T* PartOf(Component* c, std::ptrdiff_t offset) {
    return detail::AtOffset<T>(c, offset);
}

// Writes the record.
class Writer {
public:
    explicit Writer(std::vector<unsigned char>& out) : out_(out) { out_.clear(); }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    bool done() const { return false; }

private:
    std::vector<unsigned char>& out_;
};

// Reads a record back against the values as they are now.
class Matcher {
public:
    explicit Matcher(const std::vector<unsigned char>& expected) : expected_(expected) {}
    void Bytes(const void* p, size_t n) {
        if (!same_) return;
        if (at_ + n > expected_.size() || (n && std::memcmp(expected_.data() + at_, p, n) != 0)) same_ = false;
        at_ += n;
    }
    // Already different: the rest need not be looked at.
    bool done() const { return !same_; }
    bool same() const { return same_ && at_ == expected_.size(); }

private:
    const std::vector<unsigned char>& expected_;
    size_t at_ = 0;
    bool same_ = true;
};

template <class Sink>
void PutFloats(Sink& w, std::initializer_list<float> values) {
    w.Bytes(values.begin(), values.size() * sizeof(float));
}

template <class Sink>
void PutInts(Sink& w, std::initializer_list<int> values) {
    w.Bytes(values.begin(), values.size() * sizeof(int));
}

template <class Sink>
void PutRect(Sink& w, const Rect& r) {
    PutFloats(w, {r.x, r.y, r.width, r.height});
}

template <class Sink>
void PutPart(Sink& w, const Text* text, const ILayoutElement* e, const HorizontalOrVerticalLayoutGroup* g,
             const ContentSizeFitter* f, const ILayoutIgnorer* ignorer) {
    if (text) {
        // A text's hints are measured from its string and font at its width (which the rectangles give), so
        // its inputs are recorded instead of measuring it again.
        const size_t n = text->text.size();
        w.Bytes(&n, sizeof n);
        w.Bytes(text->text.data(), n);
        PutFloats(w, {text->fontSize, text->lineSpacing});
        PutInts(w, {static_cast<int>(text->fontStyle), static_cast<int>(text->horizontalOverflow)});
    }
    if (e) {
        PutFloats(w, {e->minWidth(), e->preferredWidth(), e->flexibleWidth(), e->minHeight(), e->preferredHeight(),
                      e->flexibleHeight()});
        PutInts(w, {e->layoutPriority()});
    }
    if (g) {
        PutFloats(w, {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom, g->spacing});
        PutInts(w, {static_cast<int>(g->childAlignment), g->childForceExpandWidth, g->childForceExpandHeight,
                    g->childControlWidth, g->childControlHeight, g->childScaleWidth, g->childScaleHeight,
                    g->reverseArrangement});
    }
    if (f) PutInts(w, {static_cast<int>(f->horizontalFit), static_cast<int>(f->verticalFit)});
    if (ignorer) PutInts(w, {ignorer->ignoreLayout()});
}

}  // namespace

void LayoutInputs::Walk(Transform* t, size_t parent) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    const size_t self = seen_.size();
    seen_.push_back({t, parent, false, false, false});
    const size_t firstGroup = controllers_.size();
    for (auto& owned : go->components()) {
        Component* c = owned.get();
        if (c == go->transform()) continue;
        const Roles& r = RolesOf(c);
        auto* lc = PartOf<ILayoutController>(c, r.controller);
        if (!lc || !c->enabled()) continue;
        seen_[self].controlled = true;
        if (auto* g = PartOf<LayoutGroup>(c, r.layoutGroup)) {
            controllers_.push_back({c, lc, g});
            seen_[self].grouped = true;
        } else {
            controllers_.insert(controllers_.begin() + static_cast<std::ptrdiff_t>(firstGroup),
                                LayoutController{c, lc, nullptr});
        }
        if (r.group == detail::kNotA && r.fitter == detail::kNotA) comparable_ = false;
    }
    for (Transform* child : t->children()) Walk(child, self);
}

void LayoutInputs::Gather(Transform* root) {
    controllers_.clear();
    nodes_.clear();
    parts_.clear();
    seen_.clear();
    comparable_ = true;
    Walk(root, SIZE_MAX);
    // Read by the pass: objects with a controller, the children of groups, and everything above them (whose
    // rectangles their own rectangles lie in).
    for (size_t i = 0; i < seen_.size(); ++i) {
        const bool inGroup = seen_[i].parent != SIZE_MAX && seen_[seen_[i].parent].grouped;
        if (!seen_[i].controlled && !inGroup) continue;
        for (size_t k = i; k != SIZE_MAX && !seen_[k].read; k = seen_[k].parent) seen_[k].read = true;
    }
    for (const Seen& s : seen_) {
        if (!s.read) continue;
        GameObject* go = s.transform->gameObject();
        Node n{s.transform, go->GetComponent<RectTransform>(), parts_.size(), 0};
        for (auto& owned : go->components()) {
            Component* c = owned.get();
            const Roles& r = RolesOf(c);
            if (!r.any) continue;
            parts_.push_back({PartOf<Text>(c, r.text), PartOf<ILayoutElement>(c, r.element),
                              PartOf<HorizontalOrVerticalLayoutGroup>(c, r.group), PartOf<ContentSizeFitter>(c, r.fitter),
                              PartOf<ILayoutIgnorer>(c, r.ignorer), c->enabled()});
        }
        n.partCount = parts_.size() - n.firstPart;
        nodes_.push_back(n);
    }
}

template <class Sink>
void LayoutInputs::Put(Sink& w, const Transform* root) const {
    PutRect(w, RectTransformUtility::Resolve(root).rect);
    // A fitter on the root sizes it against its parent.
    if (const Transform* p = root->parent()) PutRect(w, RectTransformUtility::Resolve(p).rect);
    for (const Node& n : nodes_) {
        if (w.done()) return;
        const Vector3& s = n.transform->localScale();
        PutFloats(w, {s.x, s.y});
        if (const RectTransform* rt = n.rect)
            PutFloats(w, {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y, rt->pivot.x, rt->pivot.y,
                          rt->anchoredPosition.x, rt->anchoredPosition.y, rt->sizeDelta.x, rt->sizeDelta.y});
        for (size_t i = n.firstPart; i < n.firstPart + n.partCount; ++i) {
            const Part& p = parts_[i];
            PutPart(w, p.text, p.element, p.group, p.fitter, p.ignorer);
        }
    }
}

void LayoutInputs::Capture(const Transform* root, std::vector<unsigned char>& out) const {
    Writer w(out);
    Put(w, root);
}

bool LayoutInputs::Match(const Transform* root, const std::vector<unsigned char>& recorded) const {
    Matcher m(recorded);
    Put(m, root);
    return m.same();
}

}  // namespace vk::uiinternal

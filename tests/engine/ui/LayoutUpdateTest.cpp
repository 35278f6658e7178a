// A layout that earlier updates have settled follows every kind of change exactly as a fresh pass over the tree
// places it: sizes, texts, hints, settings, activation, children added, removed or reordered, the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Layout.h"

using namespace vk;
using uitest::UiFixture;

namespace {

// A panel inside a plain holder: a title that wraps, a row of two items, a hidden item, all stacked by a
// vertical group whose fitter sizes the panel to them.
struct Tree {
    // These are plain pointers to objects under the canvas and their components, valid only while
    // those exist. Destroying the row also ends rowGroup, left, right and leftHints.
    GameObject* holder;
    GameObject* panel;
    VerticalLayoutGroup* column;
    ContentSizeFitter* fitter;
    Text* title;
    GameObject* row;
    HorizontalLayoutGroup* rowGroup;
    GameObject* left;
    GameObject* right;
    LayoutElement* leftHints;
    GameObject* hidden;
};

// Build makes a new tree for each case and Placement flattens the canvas into numbers, so two
// states can be compared as a whole.
struct LayoutUpdates : UiFixture {
    Tree Build() {
        Tree t{};
        t.holder = ui::CreateWidget("Holder", canvasObject);
        ui::RectOf(t.holder)->FillParent(100, 100, 100, 100);
        t.panel = ui::CreateWidget("Panel", t.holder);
        // As wide as the holder, less 20 on each side.
        RectTransform* panelRect = ui::RectOf(t.panel);
        panelRect->anchorMin = {0, 1};
        panelRect->anchorMax = {1, 1};
        // With the pivot on the top edge the panel grows downwards when the fitter changes its
        // height, and its top stays 20 below the holder's.
        panelRect->pivot = {0.5f, 1};
        panelRect->anchoredPosition = {0, -20};
        // Across, the anchors stretch, so -40 is relative to the holder's width. Down, they
        // coincide, so 100 is a plain height, which the fitter then replaces.
        panelRect->sizeDelta = {-40, 100};
        t.column = t.panel->AddComponent<VerticalLayoutGroup>();
        t.column->padding = {10, 10, 10, 10};
        t.column->spacing = 4;
        t.column->childForceExpandHeight = false;
        t.fitter = t.panel->AddComponent<ContentSizeFitter>();
        t.fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        GameObject* title = ui::CreateWidget("Title", t.panel);
        t.title = title->AddComponent<Text>();
        t.title->fontSize = 24;
        t.title->text = "A title";
        t.row = ui::CreateWidget("Row", t.panel);
        t.rowGroup = t.row->AddComponent<HorizontalLayoutGroup>();
        t.rowGroup->spacing = 8;
        t.left = ui::CreateWidget("Left", t.row);
        t.leftHints = t.left->AddComponent<LayoutElement>();
        t.leftHints->preferredWidthValue = 120;
        t.leftHints->preferredHeightValue = 40;
        t.right = ui::CreateWidget("Right", t.row);
        // No preferred width is given, which leaves room for the case that adds a second hint
        // source with 300.
        t.right->AddComponent<LayoutElement>()->preferredHeightValue = 30;
        t.hidden = ui::CreateWidget("Hidden", t.panel);
        t.hidden->AddComponent<LayoutElement>()->preferredHeightValue = 70;
        // Inactive, it takes no room. Shown, it adds its 70 and one more spacing of 4 to the
        // column's preferred height.
        t.hidden->SetActive(false);
        return t;
    }

    // Every rectangle's fields under the canvas, in tree order.
    std::vector<float> Placement() const {
        std::vector<float> out;
        // A std::function, captured by reference, so that the lambda can call itself.
        std::function<void(const Transform*)> visit = [&](const Transform* t) {
            if (const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>())
                for (Vector2 v : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta}) {
                    out.push_back(v.x);
                    out.push_back(v.y);
                }
            for (const Transform* c : t->children()) visit(c);
        };
        // Starts at the canvas object itself, so its own rectangle is compared too.
        visit(canvasObject->transform());
        return out;
    }
};

}  // namespace

// Each case settles a new tree, applies one change, runs one ordinary update and records the
// result. A forced rebuild of the same tree must then leave every number as it was.
TEST_F(LayoutUpdates, ASettledLayoutFollowsEveryChangeAsAFreshPassWould) {
    const struct {
        const char* change;
        std::function<void(Tree&)> apply;
    } cases[] = {
        {"a hint grows", [](Tree& t) { t.leftHints->preferredHeightValue = 90; }},
        {"a text wraps to more lines", [](Tree& t) { t.title->text = std::string(90, 'w') + " " + std::string(90, 'v'); }},
        {"the font grows", [](Tree& t) { t.title->fontSize = 40; }},
        {"a hidden child shows", [](Tree& t) { t.hidden->SetActive(true); }},
        {"a child goes", [](Tree& t) { DestroyImmediate(t.row); }},
        {"children change places", [](Tree& t) { t.title->transform()->SetAsLastSibling(); }},
        {"a new child", [](Tree& t) { ui::CreateWidget("New", t.panel)->AddComponent<LayoutElement>()->minHeightValue = 15; }},
        {"a second hint source", [](Tree& t) { t.right->AddComponent<LayoutElement>()->preferredWidthValue = 300; }},
        {"a hint source switched off", [](Tree& t) { t.leftHints->SetEnabled(false); }},
        {"a child ignores the layout", [](Tree& t) { t.leftHints->ignoreLayoutFlag = true; }},
        {"the group's spacing", [](Tree& t) { t.column->spacing = 30; }},
        {"the group's padding", [](Tree& t) { t.rowGroup->padding.left = 50; }},
        {"the group's alignment",
         [](Tree& t) {
             // While children expand to fill the row there is no spare width for the alignment to
             // act on.
             t.rowGroup->childForceExpandWidth = false;
             t.rowGroup->childAlignment = TextAnchor::UpperRight;
         }},
        {"the group takes the children's scale",
         [](Tree& t) {
             t.rowGroup->childScaleWidth = true;
             // Placement does not record scale, so this shows only through the room the group
             // gives its children.
             t.left->transform()->SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"the fitter stops fitting", [](Tree& t) {
             // The fitter must let go first, or it would overwrite the height set next.
             t.fitter->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
             ui::RectOf(t.panel)->sizeDelta.y = 500;
         }},
        {"the panel gets a width of its own", [](Tree& t) { ui::RectOf(t.panel)->Place({0.5f, 1}, {0, -20}, {600, 100}); }},
        {"a plain object above gets narrower", [](Tree& t) { ui::RectOf(t.holder)->FillParent(100, 100, 900, 100); }},
        {"a child moves to another group", [](Tree& t) { t.left->transform()->SetParent(t.panel->transform()); }},
        {"the screen changes size", [](Tree&) { Screen::SetSize(1920, 700); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Undoes a size left by an earlier case, so every tree starts from the same screen.
        Screen::SetSize(1920, 1080);
        Tree t = Build();
        Canvas::ForceUpdateCanvases();
        // The second pass runs with nothing changed, so the change below meets a layout that has
        // already settled.
        Canvas::ForceUpdateCanvases();
        const std::vector<float> before = Placement();
        c.apply(t);
        Canvas::ForceUpdateCanvases();
        const std::vector<float> updated = Placement();
        // Without this, a change that moves nothing would pass the comparison below even if the
        // update had ignored it.
        EXPECT_NE(updated, before) << "the change should move something";
        LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectOf(canvasObject));
        // Exact float equality: both routes must arrive at identical numbers, not merely close
        // ones.
        EXPECT_EQ(updated, Placement());
        // A copy of the list, because destroying a child alters the canvas's own list during the
        // loop. The canvas is then empty for the next case.
        const std::vector<Transform*> left = canvasObject->transform()->children();
        for (Transform* child : left) DestroyImmediate(child->gameObject());
    }
}

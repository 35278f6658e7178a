// Layout hints and groups beyond the plain cases: several hint sources on one object, minimum sizes with
// spacing, reversed order, and children and groups whose pivot is not their centre.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Layout.h"

using namespace vk;
using uitest::UiFixture;

namespace {

struct LayoutHints : UiFixture {
    GameObject* Group(bool vertical, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* g = Box("Group", {960, 540}, {400, 600}, nullptr, false);
        ui::RectOf(g)->pivot = pivot;
        if (vertical)
            layout = g->AddComponent<VerticalLayoutGroup>();
        else
            layout = g->AddComponent<HorizontalLayoutGroup>();
        layout->padding = {10, 20, 30, 40};  // left, right, top, bottom
        layout->spacing = 5;
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        return g;
    }
    LayoutElement* Hints(GameObject* go, int priority, float min, float preferred) {
        auto* e = go->AddComponent<LayoutElement>();
        e->priority = priority;
        e->minWidthValue = e->minHeightValue = min;
        e->preferredWidthValue = e->preferredHeightValue = preferred;
        return e;
    }
    GameObject* Child(GameObject* group, const std::string& name, float min, float preferred) {
        GameObject* c = ui::CreateWidget(name, group->transform());
        Hints(c, 1, min, preferred);
        return c;
    }
    Rect R(GameObject* go) { return ui::RectOf(go)->screenRect(); }
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
};

}  // namespace

TEST_F(LayoutHints, TheHighestPriorityWithAnOpinionWinsAndTiesTakeTheLargest) {
    struct Case {
        int priorityA;
        float preferredA;
        int priorityB;
        float preferredB;
        float expected;
    };
    const Case cases[] = {
        {1, 100, 2, 60, 60},   // higher priority, though smaller
        {2, 100, 1, 160, 100},
        {1, 100, 1, 160, 160},  // a tie: the larger
        {1, 100, 2, -1, 100},   // no opinion at the higher priority falls back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        GameObject* go = ui::CreateWidget("Two", canvasObject->transform());
        Hints(go, c.priorityA, -1, c.preferredA);
        Hints(go, c.priorityB, -1, c.preferredB);
        const RectTransform* rt = ui::RectOf(go);
        EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), c.expected);
        EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 1), c.expected);
        Destroy(go);
    }
}

TEST_F(LayoutHints, AGroupsMinimumCountsPaddingAndSpacingBetweenChildren) {
    GameObject* h = Group(false);
    Child(h, "A", 30, 100);
    Child(h, "B", 40, 100);
    Child(h, "C", 50, 100);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(layout->minWidth(), 10 + 30 + 5 + 40 + 5 + 50 + 20);
    EXPECT_EQ(layout->preferredWidth(), 10 + 3 * 100 + 2 * 5 + 20);
    // Across the stacking axis the minimum is the largest child's, without spacing.
    EXPECT_EQ(layout->minHeight(), 30 + 50 + 40);
}

TEST_F(LayoutHints, ReverseArrangementStacksFromTheOtherEnd) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", -1, 50);
    GameObject* b = Child(g, "B", -1, 60);
    layout->reverseArrangement = true;
    Canvas::ForceUpdateCanvases();
    // The group spans y 240..840; top padding 30: B (the last child) comes first.
    EXPECT_EQ(R(b).yMax(), 840 - 30);
    EXPECT_EQ(R(a).yMax(), R(b).yMin() - 5);
    EXPECT_EQ(R(a).height, 50);
}

TEST_F(LayoutHints, PivotsOtherThanTheCentrePlaceTheSameRectangles) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", -1, 50);
    Canvas::ForceUpdateCanvases();
    const Rect centred = R(a);
    // A child turning about its corner lies where it did.
    ui::RectOf(a)->pivot = {0, 1};
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(a), centred);
    ui::RectOf(a)->pivot = {1, 0};
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(a), centred);
    // A group pinned by its top-left corner at the same point moves its children with it.
    Destroy(g);
    GameObject* corner = Group(true, {0, 1});
    GameObject* c = Child(corner, "C", -1, 50);
    Canvas::ForceUpdateCanvases();
    // Its top-left corner sits at (960, 540): the group spans x 960..1360, y -60..540.
    EXPECT_EQ(R(c), Rect(960 + 10, 540 - 30 - 50, 50, 50));
}

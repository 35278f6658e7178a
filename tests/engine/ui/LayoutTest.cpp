// Layout groups: sizes from hints, spacing, padding and alignment; collapsed children take no room; several hint
// sources on one object, minimum sizes with spacing, reversed order and pivots other than the centre.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Layout.h"

using namespace vk;
using uitest::UiFixture;

namespace {

struct Layouts : UiFixture {
    GameObject* Group(bool vertical) {
        GameObject* g = Box("Group", {960, 540}, {400, 600}, nullptr, false);
        if (vertical)
            layout = g->AddComponent<VerticalLayoutGroup>();
        else
            layout = g->AddComponent<HorizontalLayoutGroup>();
        layout->padding = {10, 20, 30, 40};  // left, right, top, bottom
        layout->spacing = 5;
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        return g;
    }
    GameObject* Child(GameObject* group, const std::string& name, float prefW, float prefH) {
        GameObject* c = ui::CreateWidget(name, group->transform());
        auto* e = c->AddComponent<LayoutElement>();
        e->preferredWidthValue = prefW;
        e->preferredHeightValue = prefH;
        return c;
    }
    // Preferred sizes (both axes) from one more hint source on the object.
    static void Hints(GameObject* go, int priority, float preferred) {
        auto* e = go->AddComponent<LayoutElement>();
        e->priority = priority;
        e->preferredWidthValue = e->preferredHeightValue = preferred;
    }
    Rect R(GameObject* go) { return ui::RectOf(go)->screenRect(); }
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
};

}  // namespace

TEST_F(Layouts, AVerticalGroupStacksChildrenFromTheTop) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", 100, 50);
    GameObject* b = Child(g, "B", 200, 60);
    Canvas::ForceUpdateCanvases();
    // The group spans x 760..1160 and y 240..840; padding top 30, left 10.
    EXPECT_EQ(R(a), Rect(770, 840 - 30 - 50, 100, 50));
    EXPECT_EQ(R(b), Rect(770, 840 - 30 - 50 - 5 - 60, 200, 60));
    EXPECT_EQ(layout->preferredHeight(), 30 + 50 + 5 + 60 + 40);
    EXPECT_EQ(layout->preferredWidth(), 10 + 200 + 20);
}

TEST_F(Layouts, ACollapsedChildTakesNoRoom) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", 100, 50);
    GameObject* hidden = Child(g, "Hidden", 100, 80);
    GameObject* b = Child(g, "B", 100, 60);
    hidden->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(b).yMax(), R(a).yMin() - 5);
    EXPECT_EQ(layout->preferredHeight(), 30 + 50 + 5 + 60 + 40);
    // Back again, it takes its place between the two.
    hidden->SetActive(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(hidden).yMax(), R(a).yMin() - 5);
    EXPECT_EQ(R(b).yMax(), R(hidden).yMin() - 5);
    // A child that ignores layout keeps its own rectangle and takes no room either.
    hidden->GetComponent<LayoutElement>()->ignoreLayoutFlag = true;
    ui::RectOf(hidden)->sizeDelta = {10, 10};
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(b).yMax(), R(a).yMin() - 5);
    EXPECT_EQ(ui::RectOf(hidden)->rect().height, 10);
}

TEST_F(Layouts, AHorizontalGroupSharesSpareRoomByFlexibility) {
    GameObject* g = Group(false);
    GameObject* a = Child(g, "A", 100, 50);
    GameObject* b = Child(g, "B", 50, 50);
    b->GetComponent<LayoutElement>()->flexibleWidthValue = 1;
    Canvas::ForceUpdateCanvases();
    // Inner width 400 - 30 = 370: A keeps 100, B takes the rest after the spacing.
    EXPECT_EQ(R(a), Rect(770, 840 - 30 - 50, 100, 50));
    EXPECT_EQ(R(b), Rect(770 + 100 + 5, 840 - 30 - 50, 370 - 105, 50));
}

TEST_F(Layouts, AlignmentPlacesTheBlockInsideThePadding) {
    GameObject* g = Group(true);
    layout->childAlignment = TextAnchor::LowerRight;
    GameObject* a = Child(g, "A", 100, 50);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(a), Rect(1160 - 20 - 100, 240 + 40, 100, 50));
    // Force expand stretches across; without control the child keeps its own size.
    layout->childForceExpandWidth = true;
    layout->childControlWidth = false;
    ui::RectOf(a)->sizeDelta.x = 80;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(a).width, 80);
    layout->childControlWidth = true;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(R(a).width, 370);
}

TEST_F(Layouts, AFitterSizesAGroupToItsContent) {
    GameObject* g = Group(true);
    auto* fitter = g->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(g, "A", 100, 50);
    Child(g, "B", 100, 70);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui::RectOf(g)->rect().height, 30 + 50 + 5 + 70 + 40);
}

TEST_F(Layouts, TextReportsItsSizeWrappedToTheWidthItIsGiven) {
    GameObject* g = Group(true);
    layout->childControlHeight = true;
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    GameObject* label = ui::CreateWidget("Label", g->transform());
    auto* t = label->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "one line";
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ui::RectOf(label)->rect().height, 20);
    // Long text wraps at the 370 units it gets, and grows a line at a time.
    t->text = std::string(60, 'x') + " " + std::string(60, 'y');
    Canvas::ForceUpdateCanvases();
    const TextLayout l = t->Layout();
    EXPECT_GE(l.lines.size(), 2u);
    EXPECT_LE(l.width, 370.01f);
    EXPECT_EQ(ui::RectOf(label)->rect().height, l.height);
    EXPECT_EQ(l.height, 20.0f * static_cast<float>(l.lines.size()));
}

TEST_F(Layouts, TheHighestPriorityWithAnOpinionWinsAndTiesTakeTheLargest) {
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
        Hints(go, c.priorityA, c.preferredA);
        Hints(go, c.priorityB, c.preferredB);
        const RectTransform* rt = ui::RectOf(go);
        EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), c.expected);
        EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 1), c.expected);
        Destroy(go);
    }
}

TEST_F(Layouts, AGroupsMinimumCountsPaddingAndSpacingBetweenChildren) {
    GameObject* h = Group(false);
    const float minimums[] = {30, 40, 50};
    for (float min : minimums) {
        auto* e = Child(h, "Child", 100, 100)->GetComponent<LayoutElement>();
        e->minWidthValue = e->minHeightValue = min;
    }
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(layout->minWidth(), 10 + 30 + 5 + 40 + 5 + 50 + 20);
    EXPECT_EQ(layout->preferredWidth(), 10 + 3 * 100 + 2 * 5 + 20);
    // Across the stacking axis the minimum is the largest child's, without spacing.
    EXPECT_EQ(layout->minHeight(), 30 + 50 + 40);
}

TEST_F(Layouts, ReverseArrangementStacksFromTheOtherEnd) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", 100, 50);
    GameObject* b = Child(g, "B", 100, 60);
    layout->reverseArrangement = true;
    Canvas::ForceUpdateCanvases();
    // The group spans y 240..840; top padding 30: B (the last child) comes first.
    EXPECT_EQ(R(b).yMax(), 840 - 30);
    EXPECT_EQ(R(a).yMax(), R(b).yMin() - 5);
    EXPECT_EQ(R(a).height, 50);
}

TEST_F(Layouts, PivotsOtherThanTheCentrePlaceTheSameRectangles) {
    GameObject* g = Group(true);
    GameObject* a = Child(g, "A", 50, 50);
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
    GameObject* corner = Group(true);
    ui::RectOf(corner)->pivot = {0, 1};
    GameObject* c = Child(corner, "C", 50, 50);
    Canvas::ForceUpdateCanvases();
    // Its top-left corner sits at (960, 540): the group spans x 960..1360, y -60..540.
    EXPECT_EQ(R(c), Rect(960 + 10, 540 - 30 - 50, 50, 50));
}

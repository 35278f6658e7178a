// Layout groups: sizes from hints, spacing, padding and alignment; collapsed children take no room.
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

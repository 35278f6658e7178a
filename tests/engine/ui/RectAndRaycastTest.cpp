// Widget rectangles on scaled canvases, and the pointer raycast: what is hit and in which order.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"

using namespace vk;
using uitest::UiFixture;

namespace {

// Takes the bottom-left corner and the size. The tolerance absorbs float rounding from the anchor
// and scale arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// Keeps the order of the hits, so comparing the names also checks which widget is in front.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

}  // namespace

// The factor is the width ratio and the height ratio mixed by their logarithms. For 1080x1920 the
// ratios are 0.5625 and 1.7778, whose logarithms cancel at match 0.5 and give 1; a plain average
// would give 1.17. Match 0 takes the width ratio alone and match 1 the height ratio.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    World world(std::make_unique<VirtualClock>());
    GameObject* go = GameObject::Create("Canvas");
    auto* c = go->AddComponent<Canvas>();
    struct Case {
        int w, h;
        float match, expected;
    } cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {1280, 720, 0.5f, 2.0f / 3.0f},
        {3840, 2160, 0.5f, 2.0f},
        // A phone held upright: the width halves-ish while the height grows, and the blend evens them out.
        {1080, 1920, 0.5f, 1.0f},
        {1080, 1920, 0.0f, 0.5625f},
        {1080, 1920, 1.0f, 1.7777778f},
    };
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.expected, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
    }
    c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // The last case left the screen at 1080x1920 with match 1, which scaled by 1.7778, so 1 shows
    // that this mode ignores both.
    EXPECT_EQ(c->scaleFactor(), 1.0f);
    // The screen size is shared by all tests, so it is set to the same value the fixture leaves
    // behind.
    Screen::SetSize(1280, 720);
}

TEST_F(UiFixture, RectsFollowAnchorsPivotSizeAndScale) {
    GameObject* panel = Box("Panel", {960, 540}, {800, 400});
    // The corner is the centre less half the size: 960 - 400 = 560 and 540 - 200 = 340.
    ExpectRect(ui::RectOf(panel)->screenRect(), 560, 340, 800, 400);

    // Stretched over the panel with margins left 10, bottom 20, right 30, top 40.
    GameObject* fill = ui::CreateWidget("Fill", panel->transform());
    ui::RectOf(fill)->FillParent(10, 20, 30, 40);
    // Each margin moves one edge inwards: 560 + 10 and 340 + 20 for the corner, 800 - 10 - 30 and
    // 400 - 20 - 40 for the size.
    ExpectRect(ui::RectOf(fill)->screenRect(), 570, 360, 760, 340);
    // The local rectangle is measured from the widget's own pivot, here its middle, so it starts
    // at minus half of 760 by 340.
    ExpectRect(ui::RectOf(fill)->rect(), -380, -170, 760, 340);

    // Pinned to the panel's top-right corner by its own top-right pivot.
    GameObject* corner = ui::CreateWidget("Corner", panel->transform());
    RectTransform* cr = ui::RectOf(corner);
    cr->Place({1, 1}, {-5, -5}, {50, 20});
    // The panel's top-right corner is (1360, 740). The offset moves the pivot to (1355, 735), and
    // the 50 by 20 box extends left and down from there.
    ExpectRect(cr->screenRect(), 1305, 715, 50, 20);

    // A half scale on the panel shrinks everything below it about the panel's pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(ui::RectOf(panel)->screenRect(), 760, 440, 400, 200);
    // The left edge was 390 left of the panel's pivot and is now 195, so 960 - 195 = 765. The
    // bottom edge likewise goes from 180 below to 90 below, giving 450.
    ExpectRect(ui::RectOf(fill)->screenRect(), 765, 450, 380, 170);

    // On a 1280×720 screen the same layout is two thirds the size.
    Screen::SetSize(1280, 720);
    // The panel's scale is undone first, so that only the canvas factor, 1280 / 1920, is measured.
    panel->transform()->SetLocalScale({1, 1, 1});
    ExpectRect(ui::RectOf(panel)->screenRect(), 560 * 2 / 3.0f, 340 * 2 / 3.0f, 800 * 2 / 3.0f, 400 * 2 / 3.0f);
}

TEST_F(UiFixture, SizeWithCurrentAnchorsAndOffsets) {
    GameObject* panel = Box("Panel", {960, 540}, {800, 400});
    GameObject* bar = ui::CreateWidget("Bar", panel->transform());
    RectTransform* r = ui::RectOf(bar);
    // The anchors span the middle half of the 800 wide panel, from 760 to 1160, and its full
    // height.
    r->anchorMin = {0.25f, 0};
    r->anchorMax = {0.75f, 1};
    r->sizeDelta = {0, 0};
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(r->rect().width, 100, 1e-3f);
    // The width is the anchor span plus sizeDelta.x, so 100 across a span of 400 needs 100 - 400 =
    // -300.
    EXPECT_NEAR(r->sizeDelta.x, -300, 1e-3f);
    // The two offsets fix all four edges relative to the anchors, so the width of 100 set above no
    // longer counts and the result is 380 by 380.
    r->SetOffsetMin({10, 10});
    r->SetOffsetMax({-10, -10});
    ExpectRect(r->screenRect(), 560 + 200 + 10, 340 + 10, 400 - 20, 400 - 20);
}

TEST_F(UiFixture, RaycastReturnsFrontMostFirst) {
    // Later siblings draw over earlier ones; children draw over their parent.
    GameObject* back = Box("Back", {500, 500}, {400, 400});
    Box("BackChild", {0, 0}, {100, 100}, back);
    Box("Front", {600, 500}, {400, 400});
    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 500})), (std::vector<std::string>{"Front", "BackChild", "Back"}));
    // Front begins at x = 400 and BackChild at 450, so only Back, which begins at 300, covers this
    // point.
    EXPECT_EQ(Names(EventSystem::RaycastAll({350, 500})), (std::vector<std::string>{"Back"}));
    auto hits = EventSystem::RaycastAll({500, 500});
    EXPECT_EQ(hits[0].screenPosition, Vector2(500, 500));
    EXPECT_EQ(hits[0].canvas.get(), canvas);

    // Reordering siblings reorders the hits.
    back->transform()->SetAsLastSibling();
    // Back takes its child along when it moves, and the child still comes before its parent.
    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 500})), (std::vector<std::string>{"BackChild", "Back", "Front"}));

    // A canvas with a higher sorting order lies in front of this whole canvas.
    GameObject* top = ui::CreateWidget("TopCanvas", static_cast<Transform*>(nullptr));
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* overlay = ui::CreateWidget("Overlay", top->transform());
    ui::RectOf(overlay)->FillParent();
    overlay->AddComponent<Image>();
    EXPECT_EQ(EventSystem::RaycastAll({500, 500}).front().gameObject->name(), "Overlay");
    // The corner lies outside every box, so only the full-screen overlay can be hit there. That
    // makes the same point a clean check once its canvas is disabled.
    EXPECT_TRUE(EventSystem::IsPointOverWidget({5, 5}));
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointOverWidget({5, 5}));
}

TEST_F(UiFixture, WhatTheRaycastSkips) {
    GameObject* a = Box("A", {500, 500}, {200, 200});
    const Vector2 p{500, 500};
    struct Case {
        const char* what;
        // Each pair undoes its own change, since all cases share one widget. The group case leaves
        // its CanvasGroup on the widget, and the transparency check after the loop relies on that.
        std::function<void()> hide, restore;
    } cases[] = {
        {"not a raycast target", [&] { a->GetComponent<Image>()->raycastTarget = false; },
         [&] { a->GetComponent<Image>()->raycastTarget = true; }},
        {"inactive", [&] { a->SetActive(false); }, [&] { a->SetActive(true); }},
        {"graphic disabled", [&] { a->GetComponent<Image>()->SetEnabled(false); },
         [&] { a->GetComponent<Image>()->SetEnabled(true); }},
        {"scaled to zero",
         [&] {
             a->transform()->SetLocalScale({0, 0, 0});
         },
         [&] {
             a->transform()->SetLocalScale({1, 1, 1});
         }},
        {"group lets pointers through", [&] { a->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { a->GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
        {"canvas disabled", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
    };
    for (auto& k : cases) {
        // Checks that the widget can be hit before hiding it; otherwise a failed restore in one
        // case would let the next one pass for the wrong reason.
        ASSERT_EQ(EventSystem::RaycastAll(p).size(), 1u) << k.what;
        k.hide();
        EXPECT_TRUE(EventSystem::RaycastAll(p).empty()) << k.what;
        k.restore();
    }
    // A fully transparent group still blocks, as an invisible image does.
    a->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(EventSystem::RaycastAll(p).size(), 1u);
}

TEST_F(UiFixture, MasksClipHitsToTheirRectangle) {
    GameObject* view = Box("View", {500, 500}, {200, 200});
    view->AddComponent<RectMask2D>();
    // The offset is from the view's centre, so Row spans 550 to 750 in height while View ends at
    // 600.
    Box("Row", {0, 150}, {200, 200}, view);  // half inside the view
    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 590})), (std::vector<std::string>{"Row", "View"}));
    // This point is inside Row but above the view's top edge, so the mask drops the hit on Row and
    // View itself isn't there either.
    EXPECT_TRUE(EventSystem::RaycastAll({500, 640}).empty());
}

TEST_F(UiFixture, RotatedWidgetsHitInTheirOwnShape) {
    GameObject* bar = Box("Bar", {500, 500}, {400, 20});
    // The quarter turn swaps the extents: the bar now covers 490 to 510 across and 300 to 700
    // upwards. The second point below would hit only if the unturned rectangle were tested.
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(EventSystem::RaycastAll({500, 680}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll({680, 500}).empty());
}

TEST_F(UiFixture, CircleImagesHitOnlyInsideTheCircle) {
    GameObject* dot = Box("Dot", {500, 500}, {200, 200});
    dot->GetComponent<Image>()->sprite = Sprite::Make(Sprite::Shape::Circle);
    // The radius is 100. This point is 90 from the centre, while (590, 590) is about 127 away,
    // although it is still inside the 200 by 200 rectangle.
    EXPECT_EQ(EventSystem::RaycastAll({500, 590}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll({590, 590}).empty());
}

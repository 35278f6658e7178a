// The interface drawn for real over OpenGL (offscreen EGL with Mesa): colours, scale, canvas-group alpha,
// masks and text land where the widget model says, in the window and in screenshots at twice the size.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"

using namespace vk;

namespace {

struct Picture {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // (x, y) in screen pixels from the bottom-left; the capture is stored top row first.
    Color At(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
    }
};

void ExpectColor(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

struct UiDraw : ::testing::Test {
    World world{std::make_unique<VirtualClock>(1.0 / 60)};
    std::unique_ptr<Window> window;
    GameObject* canvas = nullptr;

    void SetUp() override {
        WindowSettings s;
        s.title = "ui test";
        s.width = 640;
        s.height = 360;
        s.vsync = false;
        s.msaaSamples = 0;
        window = Window::Open(s);
        if (!window) GTEST_SKIP() << "no OpenGL context could be made";
        canvas = ui::CreateWidget("Canvas", static_cast<Transform*>(nullptr));
        canvas->AddComponent<Canvas>();  // 640×360 is a third of the 1920×1080 reference
    }
    void TearDown() override { window.reset(); }

    GameObject* Fill(const std::string& name, Transform* parent, Color c) {
        GameObject* go = ui::CreateWidget(name, parent);
        ui::RectOf(go)->FillParent();
        go->AddComponent<Image>()->color = c;
        return go;
    }
    // A rectangle in reference units (1920×1080), bottom-left corner at (x, y).
    GameObject* Block(const std::string& name, Transform* parent, float x, float y, float w, float h, Color c) {
        GameObject* go = ui::CreateWidget(name, parent);
        RectTransform* r = ui::RectOf(go);
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        go->AddComponent<Image>()->color = c;
        return go;
    }
    Picture Grab(int superSize = 1) {
        Picture p;
        p.px = Screenshot::CaptureToPixels(superSize, p.w, p.h);
        return p;
    }
};

}  // namespace

TEST_F(UiDraw, WidgetsLandWhereTheModelPutsThem) {
    Transform* c = canvas->transform();
    const Color red{0.8f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1}, green{0.1f, 0.8f, 0.2f, 1};
    Fill("Back", c, red);
    Block("Blue", c, 960, 0, 960, 1080, blue);
    // Half transparent through a group: half blue, half red over the red back.
    GameObject* faded = Block("Faded", c, 0, 0, 300, 300, blue);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Scaled to nothing: not drawn.
    Block("Gone", c, 300, 600, 300, 300, green)->transform()->SetLocalScale({0, 0, 1});
    // A mask cuts its child down to its own rectangle.
    GameObject* mask = Block("Mask", c, 1200, 600, 300, 300, blue);
    mask->AddComponent<RectMask2D>();
    GameObject* child = Block("Child", mask->transform(), 0, 0, 600, 300, green);
    (void)child;
    // Text, white, in a known box.
    GameObject* label = ui::CreateWidget("Label", c);
    ui::RectOf(label)->Place({0, 0}, {600, 150}, {600, 200});
    auto* t = label->AddComponent<Text>();
    t->text = "MMMM";
    t->fontSize = 150;
    t->fontStyle = FontStyle::Bold;
    t->color = Color::white();
    world.RunFrames(2);

    for (int superSize : {1, 2}) {
        SCOPED_TRACE(superSize);
        const Picture p = Grab(superSize);
        ASSERT_EQ(p.w, 640 * superSize);
        auto at = [&](float refX, float refY) { return p.At(int(refX / 3 * superSize), int(refY / 3 * superSize)); };
        ExpectColor(at(450, 700), red, "back");
        ExpectColor(at(1800, 150), blue, "blue half");
        ExpectColor(at(150, 150), Color::Lerp(red, blue, 0.5f), "faded");
        ExpectColor(at(450, 750), red, "scaled to nothing");
        ExpectColor(at(1350, 750), green, "inside the mask");
        ExpectColor(at(1650, 750), blue, "clipped by the mask");
        // Somewhere in the text box the letters are white; around it the back shows.
        float brightest = 0;
        for (float x = 600; x < 1200; x += 6) brightest = std::max(brightest, at(x, 250).grayscale());
        EXPECT_GT(brightest, 0.95f);
        ExpectColor(at(620, 380), red, "above the text");
    }
    EXPECT_GT(World::Get().FindService<UiRenderer>()->framesDrawn(), 2);
}

TEST_F(UiDraw, AnInterfaceThatStaysTheSameLooksTheSameFromItsKeptPicture) {
    Transform* c = canvas->transform();
    const Color red{0.8f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
    // Layers of partial cover over the scene behind: a soft shadow, a translucent block over it, text over both.
    GameObject* panel = Block("Panel", c, 300, 300, 900, 500, Color(0.9f, 0.9f, 0.95f, 0.6f));
    auto* shadow = panel->AddComponent<Shadow>();
    shadow->blur = 24;
    shadow->effectColor = Color(0, 0, 0, 0.5f);
    GameObject* block = Block("Block", c, 500, 400, 300, 300, red);
    block->AddComponent<CanvasGroup>()->alpha = 0.35f;
    GameObject* label = ui::CreateWidget("Label", c);
    ui::RectOf(label)->Place({0, 0}, {400, 500}, {800, 120});
    auto* t = label->AddComponent<Text>();
    t->fontSize = 90;
    world.RunFrames(1);

    // A drawing that differs from the one before goes straight to the frame; the same again is drawn into the
    // picture and laid over, and after that only laid over.
    t->text = "Kept picture";
    const Picture direct = Grab(), kept = Grab(), reused = Grab();
    ASSERT_EQ(direct.px.size(), kept.px.size());
    ASSERT_EQ(direct.px.size(), reused.px.size());
    int worst = 0;
    for (size_t i = 0; i < direct.px.size(); ++i)
        worst = std::max({worst, std::abs(direct.px[i] - kept.px[i]), std::abs(direct.px[i] - reused.px[i])});
    EXPECT_LE(worst, 2) << "channel steps of 1/255";

    // A change shows at once, and the picture kept after it shows the change too.
    block->GetComponent<Image>()->color = blue;
    block->GetComponent<CanvasGroup>()->alpha = 1;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Picture p = Grab();
        ExpectColor(p.At(540 / 3, 440 / 3), blue, "the changed block");
    }
}

// Pop-up panels: scaling in and out on unscaled time, and the alert window's message and background fade.
#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "src/shared/AlertWindow.h"
#include "src/shared/WindowAnimations.h"

namespace {

// The world is built in the initializer list, before the constructor body creates the canvas in
// it. The screen size is set through a static call and would outlast the fixture, so the
// destructor sets it again.
struct Panels : ::testing::Test {
    Panels() : world(std::make_unique<vk::VirtualClock>(1.0 / 60)) {
        vk::Screen::SetSize(1920, 1080);
        canvas = vk::ui::CreateWidget("Canvas", static_cast<vk::Transform*>(nullptr));
        canvas->AddComponent<vk::Canvas>();
    }
    ~Panels() override { vk::Screen::SetSize(1280, 720); }
    float Scale(vk::Component* c) const { return c->transform()->localScale().x; }
    vk::World world;
    vk::GameObject* canvas;
};

// A panel with content, as the console panels are: it extends the three steps and calls the base.
struct CountingPanel : WindowAnimations {
    // Each counter rises after the base step has run, so a count of one shows that the override
    // was reached through a base pointer and ran once.
    int created = 0, shown = 0, hidden = 0;
    void Awake() override {
        WindowAnimations::Awake();
        ++created;
    }
    void Show() override {
        WindowAnimations::Show();
        ++shown;
    }
    void Hide() override {
        WindowAnimations::Hide();
        ++hidden;
    }
};

}  // namespace

TEST_F(Panels, ShowAndHideTakeAQuarterSecondOfRealTimeEvenWithTimeStopped) {
    vk::GameObject* go = vk::ui::CreateWidget("Panel", canvas->transform());
    // The object starts inactive, so Show has to activate it, and Awake must have run exactly once
    // by the time Show returns.
    go->SetActive(false);
    auto* panel = go->AddComponent<CountingPanel>();
    // With the time scale at zero, an animation driven by scaled time would stay at scale 0 and
    // fail the checks below.
    vk::Time::SetTimeScale(0);

    WindowAnimations* base = panel;
    base->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(panel->created, 1);
    EXPECT_EQ(panel->shown, 1);
    EXPECT_EQ(Scale(panel), 0.0f);  // it starts from nothing
    EXPECT_TRUE(panel->IsVisible());
    world.RunFor(0.1);
    EXPECT_GT(Scale(panel), 0.0f);
    EXPECT_LT(Scale(panel), 1.0f);
    // 0.1 s and 0.15 s add up to the full quarter second, which is 15 frames of the 1/60 s clock.
    world.RunFor(0.15);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);

    base->Hide();
    // IsVisible turns false as soon as Hide is called, while the scale still needs its 0.25 s to
    // reach zero.
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->hidden, 1);
    world.RunFor(0.25);
    EXPECT_FLOAT_EQ(Scale(panel), 0.0f);
    // Hiding leaves the object active at scale zero, so activeSelf can't tell whether a panel is
    // showing.
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(vk::UiQuery::IsVisible(go));

    // Shown again half-way through hiding, it turns round at once.
    base->Show();
    world.RunFor(0.1);
    base->Hide();
    // Hide and Show fall in the same frame and the later call must win: a hide still running would
    // keep the scale from being 1 after 0.25 s.
    base->Show();
    world.RunFor(0.25);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);
}

TEST_F(Panels, APanelStartsAtScaleZero) {
    vk::GameObject* go = vk::ui::CreateWidget("Panel", canvas->transform());
    // No frame runs and Show isn't called, so the zero scale has to be in place as soon as the
    // component is added.
    auto* panel = go->AddComponent<WindowAnimations>();
    EXPECT_EQ(Scale(panel), 0.0f);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(Panels, TheAlertPrintsItsMessageOverAFadingBackground) {
    vk::GameObject* go = vk::Templates::Instantiate("AlertWindow", canvas->transform());
    ASSERT_NE(go, nullptr);
    AlertWindow* alert = AlertWindow::Instance();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->message && alert->background);
    EXPECT_EQ(alert->background->color.a, 0.0f);
    world.RunFrame();
    EXPECT_FALSE(vk::UiQuery::IsVisible("AlertWindow/Panel/Message"));

    alert->Print("The vortex is unstable.");
    world.RunFor(0.25);
    EXPECT_EQ(vk::UiQuery::ReadText("AlertWindow/Panel/Message"), "The vortex is unstable.");
    EXPECT_TRUE(vk::UiQuery::IsVisible("AlertWindow/Panel/Message"));
    // The background's alpha ends at kBackgroundAlpha within the same 0.25 s in which the window
    // grows to full size.
    EXPECT_FLOAT_EQ(alert->background->color.a, AlertWindow::kBackgroundAlpha);
    EXPECT_FLOAT_EQ(Scale(alert), 1.0f);

    // Its button closes it, as a player would.
    ASSERT_TRUE(vk::UiQuery::Click("AlertWindow/Hide")) << vk::UiQuery::lastError();
    EXPECT_FALSE(alert->IsVisible());
    world.RunFor(0.25);
    EXPECT_FLOAT_EQ(alert->background->color.a, 0.0f);
    EXPECT_FALSE(vk::UiQuery::IsVisible("AlertWindow/Panel/Message"));
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(Panels, TheLastAlertCreatedIsTheInstance) {
    vk::Templates::Instantiate("AlertWindow", canvas->transform());
    AlertWindow* first = AlertWindow::Instance();
    // Without a canvas to go on, the alert brings its own, in front of the rest.
    vk::GameObject* second = vk::Templates::Instantiate("AlertWindow");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(AlertWindow::Instance(), first);
    EXPECT_EQ(AlertWindow::Instance()->gameObject(), second);
    EXPECT_EQ(second->GetComponent<vk::Canvas>()->sortingOrder, 100);
    // The first alert isn't destroyed here, yet Instance ends up null: it doesn't fall back to an
    // earlier window.
    vk::Destroy(second);
    world.RunFrame();
    EXPECT_EQ(AlertWindow::Instance(), nullptr);
}

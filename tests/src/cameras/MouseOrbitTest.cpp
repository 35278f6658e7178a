// The exterior orbit controller: vertical limits and wrap, pinch and wheel zoom, captured-mouse turning,
// smoothing and the sideways shift while the vessel flies.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include <cmath>
#include "src/cameras/MouseOrbitImproved.h"
#include "src/scripting/ScenarioRunner.h"
#include "tests/src/core/VesselFixture.h"

namespace {

class MouseOrbitTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        if (HasFatalFailure()) return;
        world_->Service<vk::InputSystem>();
        orbit = vk::GameObject::Create("Rig")->AddComponent<MouseOrbitImproved>();
        orbit->target = vessel->transform();
        // The angles start from the node's orientation at the first frame.
        world_->RunFrame();
    }
    void TearDown() override {
        vk::Input::SetTouchEmulation(false);
        vk::Input::SetCursorVisible(true);
        VesselTest::TearDown();
    }
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(MouseOrbitTest, TheVerticalAngleWrapsAndSettlesWithinItsLimits) {
    struct Case {
        float requested, settles;
    } cases[] = {{100, 80}, {400, 40}, {-30, -20}, {-400, -20}, {55, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        orbit->y = c.requested;
        world_->RunFor(3);
        EXPECT_FLOAT_EQ(orbit->y, c.settles);
        EXPECT_NEAR(orbit->ySmooth, c.settles, 0.01f);
        // The node sits on its orbit at the smoothed distance, looking at the vessel.
        const vk::Vector3 toTarget = vessel->transform()->position() - orbit->transform()->position();
        EXPECT_NEAR(toTarget.magnitude(), orbit->distanceSmooth, 1e-3f);
        EXPECT_NEAR(vk::Vector3::Dot(toTarget.normalized(), orbit->transform()->forward()), 1, 1e-4f);
    }
}

TEST_F(MouseOrbitTest, PinchingInMovesAwayAndSpreadingComesCloserWithinTheLimits) {
    vk::Input::SetTouchEmulation(true);
    auto pinch = [&](float from, float to) {
        vk::Input::Scripted().TouchBegin(0, {640 - from / 2, 360});
        vk::Input::Scripted().TouchBegin(1, {640 + from / 2, 360});
        world_->RunFrame();
        const float before = orbit->distance;
        vk::Input::Scripted().TouchMove(0, {640 - to / 2, 360});
        vk::Input::Scripted().TouchMove(1, {640 + to / 2, 360});
        world_->RunFrame();
        const float after = orbit->distance;
        vk::Input::Scripted().TouchEnd(0);
        vk::Input::Scripted().TouchEnd(1);
        world_->RunFrame();
        return after - before;
    };
    EXPECT_NEAR(pinch(300, 298), 2, 1e-3f);  // in by 2 px: 2 units away
    EXPECT_NEAR(pinch(300, 303), -3, 1e-3f);
    pinch(400, 100);
    EXPECT_FLOAT_EQ(orbit->distance, 15);
    pinch(100, 600);
    EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
}

TEST_F(MouseOrbitTest, TheMouseTurnsOnlyWhileTheCursorIsCapturedAndTheTurnSettles) {
    vk::Input::SetCursorVisible(true);
    vk::Input::Scripted().MouseMotion({40, 0});
    world_->RunFrame();
    EXPECT_FLOAT_EQ(orbit->x, 0);

    vk::Input::SetCursorVisible(false);
    vk::Input::Scripted().MouseMotion({40, 0});
    world_->RunFrame();
    const float turned = orbit->x;
    EXPECT_GT(turned, 0);
    // The smoothed angle lags behind, keeps going for a moment, then arrives.
    EXPECT_LT(orbit->xSmooth, turned);
    world_->RunFor(0.1);
    EXPECT_LT(orbit->xSmooth, turned);
    world_->RunFor(2);
    EXPECT_NEAR(orbit->xSmooth, turned, 0.01f);
}

TEST_F(MouseOrbitTest, TheSimpleControllerTurnsWhileTheLeftButtonIsHeldAndLooksStraightAtItsTarget) {
    auto* simple = vk::GameObject::Create("Simple")->AddComponent<MouseOrbit>();
    simple->target = vessel->transform();
    world_->RunFrame();
    vk::Input::SetCursorVisible(false);  // a captured cursor alone does not turn it
    vk::Input::Scripted().MouseMotion({40, 0});
    world_->RunFrame();
    EXPECT_FLOAT_EQ(simple->x, 0);
    vk::Input::Scripted().MouseButton(0, true);
    vk::Input::Scripted().MouseMotion({40, 0});
    world_->RunFrame();
    EXPECT_GT(simple->x, 0);
    vk::Input::Scripted().MouseButton(0, false);
    vessel->SetFlyMode(true);
    world_->RunFor(1);
    const vk::Vector3 toTarget = (vessel->transform()->position() - simple->transform()->position()).normalized();
    EXPECT_NEAR(vk::Vector3::Dot(toTarget, simple->transform()->forward()), 1, 1e-5f);
}

TEST_F(MouseOrbitTest, TheLookPointDriftsSidewaysWhileTheVesselFliesAndBack) {
    vessel->SetFlyMode(true);
    world_->RunFor(0.5);
    // 2 × Δt of the gap a frame: a time constant of half a second.
    EXPECT_NEAR(orbit->angleOffset, 5 * (1 - std::exp(-1.0f)), 0.1f);
    world_->RunFor(4);
    EXPECT_NEAR(orbit->angleOffset, 5, 0.01f);
    vessel->SetFlyMode(false);
    world_->RunFor(4);
    EXPECT_NEAR(orbit->angleOffset, 0, 0.01f);
    // Around anything but the vessel there is no shift.
    vessel->SetFlyMode(true);
    orbit->target = vk::GameObject::Create("Other")->transform();
    world_->RunFrame();
    EXPECT_FLOAT_EQ(orbit->angleOffset, 0);
}

TEST_F(MouseOrbitTest, ScriptedDragsAndPinchesDriveTheOrbit) {
    auto run = [](const char* script) {
        const ScenarioResult r = ScenarioRunner(true).Run(script);
        EXPECT_TRUE(r.ok) << script << ": " << r.message;
    };
    // A pointer drag with the cursor free leaves the view; a captured cursor turns it.
    run("drag 600 300 700 300 0.25");
    EXPECT_FLOAT_EQ(orbit->x, 0);
    vk::Input::SetCursorVisible(false);
    run("drag 600 300 700 300 0.25");
    EXPECT_GT(orbit->x, 0);

    vk::Input::SetTouchEmulation(true);
    const float x = orbit->x;
    run("drag 600 300 500 340 0.25");
    EXPECT_NEAR(orbit->x, x - 100 * 120 * 0.001f, 1e-3f);
    EXPECT_NEAR(orbit->y, 40 * 120 * 0.001f, 1e-3f);
    const float d = orbit->distance;
    run("pinch -4 0.1");
    EXPECT_NEAR(orbit->distance, d + 4, 1e-3f);
    run("pinch 6 0.1");
    EXPECT_NEAR(orbit->distance, d - 2, 1e-3f);
    EXPECT_FALSE(ScenarioRunner(true).Run("pinch 6").ok);
}

}  // namespace

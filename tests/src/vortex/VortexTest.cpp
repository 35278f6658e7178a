// Tests of the time vortex (single instance, entering and leaving, steering toward the pointer) and the space tunnel.
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/core/VORNAK.h"
#include "src/vortex/SpaceTunnel.h"
#include "src/vortex/TimeVortex.h"
#include "tests/src/ScratchWorldFixture.h"

namespace {

// The authored vortex and a bare vessel riding in it.
class VortexTest : public ScratchWorldTest {
protected:
    VortexTest() : ScratchWorldTest("vk-vortex") {}
    void SetUp() override {
        ScratchWorldTest::SetUp();
        if (HasFatalFailure()) return;
        vk::Screen::SetSize(1280, 720);
        vk::Templates::Instantiate("TimeVortex");
        vessel = vk::GameObject::Create("VORNAK")->AddComponent<VORNAK>();
        world_->RunFrame();
        vortex = TimeVortex::Instance();
        ASSERT_NE(vortex, nullptr);
        vessel->transform()->SetParent(vortex->transform());
    }
    vk::Camera* Camera() const { return vortex->timeVortexCamera->camera.get(); }
    // The pointer held at a screen point, as the mouse's left button.
    void HoldPointer(float x, float y) {
        vk::Input::Scripted().MouseMove({x, y});
        vk::Input::Scripted().MouseButton(0, true);
    }

    TimeVortex* vortex = nullptr;
    VORNAK* vessel = nullptr;
};

TEST_F(VortexTest, ASecondVortexDestroysItselfAndTheFirstStaysTheInstance) {
    const vk::Ref<vk::GameObject> second(vk::Templates::Instantiate("TimeVortex"));
    world_->RunFrame();
    EXPECT_EQ(TimeVortex::Instance(), vortex);
    EXPECT_FALSE(second);
    // It starts disabled, its camera off at the outside field of view.
    EXPECT_FALSE(vortex->VortexEnabled());
    EXPECT_FALSE(vortex->vortexObject->activeSelf());
    EXPECT_FALSE(Camera()->enabled());
    EXPECT_FLOAT_EQ(Camera()->fieldOfView, vortex->fovOut);
}

TEST_F(VortexTest, EnteringShowsTheTubeAndWidensTheViewLeavingNarrowsIt) {
    vessel->transform()->SetLocalPosition({3, -2, 7});
    vortex->SetVortexEnabled(true);
    EXPECT_TRUE(vortex->vortexObject->activeSelf());
    EXPECT_EQ(vessel->transform()->localPosition(), vk::Vector3::zero());
    world_->RunFor(2.1);
    EXPECT_FLOAT_EQ(Camera()->fieldOfView, vortex->fovIn);
    vortex->SetVortexEnabled(false);
    EXPECT_FALSE(vortex->vortexObject->activeSelf());
    world_->RunFor(1.1);
    EXPECT_FLOAT_EQ(Camera()->fieldOfView, vortex->fovOut);
}

TEST_F(VortexTest, WithoutInputTheVesselDriftsBackToTheAxisAtHalfRate) {
    vortex->SetVortexEnabled(true);
    vessel->transform()->SetLocalPosition({4, 2, 0});
    world_->RunFrame();
    // The screen centre lies on the axis: the vessel moves a factor 0.5 × dt of the way there.
    const float dt = 1.0f / 60;
    EXPECT_NEAR(vessel->transform()->localPosition().x, 4 * (1 - 0.5f * dt), 1e-3f);
    EXPECT_NEAR(vessel->transform()->localPosition().y, 2 * (1 - 0.5f * dt), 1e-3f);
    EXPECT_NEAR(vortex->x, 0, 1e-4f);
    EXPECT_NEAR(vortex->y, 0, 1e-4f);
}

TEST_F(VortexTest, SteeringFollowsThePointerButNeverLeavesTheSquareAroundTheAxis) {
    vortex->SetVortexEnabled(true);
    HoldPointer(1280, 720);  // the top right corner, far outside the square
    for (int i = 0; i < 60 * 120; ++i) {
        world_->RunFrame();
        const vk::Vector3 p = vessel->transform()->localPosition();
        ASSERT_LE(std::abs(p.x), vortex->limit + 1e-4f);
        ASSERT_LE(std::abs(p.y), vortex->limit + 1e-4f);
    }
    EXPECT_NEAR(vortex->x, vortex->limit, 1e-3f);
    EXPECT_NEAR(vortex->y, vortex->limit, 1e-3f);
    EXPECT_GT(vessel->transform()->localPosition().x, 5);
    EXPECT_GT(vessel->transform()->localPosition().y, 5);
    vk::Input::Scripted().MouseButton(0, false);
}

TEST_F(VortexTest, SpaceTunnelIsVisibleOnlyWhileItExistsAndShown) {
    SpaceTunnel* tunnel = SpaceTunnel::Instance();
    ASSERT_NE(tunnel, nullptr);
    tunnel->Show(nullptr);
    EXPECT_TRUE(SpaceTunnel::Visible());
    EXPECT_TRUE(tunnel->particleSystem->isPlaying());
    tunnel->SetSpeed(0);
    EXPECT_FLOAT_EQ(tunnel->particleSystem->main.simulationSpeed, 7.5f);
    // It follows the vessel, turned along the flight.
    vessel->transform()->SetParent(nullptr);
    vessel->transform()->SetPosition({100, 0, 0});
    tunnel->SetRotation({1, 0, 0});
    world_->RunFor(2);
    EXPECT_EQ(tunnel->transform()->position(), vk::Vector3(100, 0, 0));
    EXPECT_NEAR(vk::Vector3::Angle(tunnel->transform()->forward(), {1, 0, 0}), 0, 0.5f);
    tunnel->Hide();
    EXPECT_FALSE(SpaceTunnel::Visible());
    tunnel->Show(nullptr);
    vk::DestroyImmediate(vortex->gameObject());
    EXPECT_FALSE(SpaceTunnel::Visible());
}

}  // namespace

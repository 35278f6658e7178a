// The floating origin of surface scenes: when it shifts, what moves with it, and the leash round the root.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "src/universe/FloatingOrigin.h"

namespace {

struct SurfaceScene {
    // Has to stay the first member: members are initialised in the order of declaration, and root
    // is created right after it and needs the world to exist.
    vk::World world{std::make_unique<vk::VirtualClock>(0.02)};
    vk::GameObject* root = vk::GameObject::Create("Scene Root");
    vk::Rigidbody* vessel;
    vk::Rigidbody* farRock;
    vk::ParticleSystem* dust;
    FloatingOrigin* origin;

    SurfaceScene() {
        vk::GameObject* ship = vk::GameObject::Create("Vessel");
        vessel = ship->AddComponent<vk::Rigidbody>();
        vessel->SetUseGravity(false);
        vk::GameObject* rock = vk::GameObject::Create("Rock", root->transform());
        rock->transform()->SetPosition({5000, 0, 0});
        farRock = rock->AddComponent<vk::Rigidbody>();
        farRock->SetUseGravity(false);
        vk::GameObject* dustObject = vk::GameObject::Create("Dust");
        dust = dustObject->AddComponent<vk::ParticleSystem>();
        // World-space particles don't follow any transform, so a shift of the root alone would
        // leave them behind. The origin has to move them itself.
        dust->main.simulationSpace = vk::ParticleSystemSimulationSpace::World;
        // Without playback on awake, the one particle set below remains the only one, as the count
        // of 1 in the shift test expects.
        dust->main.playOnAwake = false;
        vk::Particle p;
        p.position = {110, 5, 0};
        p.remainingLifetime = p.startLifetime = 100;
        dust->SetParticles({p});
        vk::GameObject* holder = vk::GameObject::Create("Floating Origin");
        origin = holder->AddComponent<FloatingOrigin>();
        origin->sceneRoot = root->transform();
        origin->vesselRigidbody = vessel;
    }
};

struct ShiftCase {
    float distance;
    bool shifts;
};

class FloatingOriginShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(FloatingOriginShift, BeyondTheThreshold) {
    SurfaceScene s;
    const float d = GetParam().distance;
    s.vessel->SetPosition({0, 0, d});
    // Called directly and without running a frame, so no physics step can move the vessel between
    // the setup and the checks.
    s.origin->FixedUpdate();
    if (GetParam().shifts) {
        // Root and vessel both move by -d, so their offset stays the same. With d = 101 the vessel
        // goes from 101 to 0 and the root from 0 to -101.
        EXPECT_EQ(s.root->transform()->position(), vk::Vector3(0, 0, -d));
        EXPECT_EQ(s.vessel->position(), vk::Vector3::zero());
        ASSERT_EQ(s.dust->particleCount(), 1);
        EXPECT_EQ(s.dust->particles()[0].position, vk::Vector3(110, 5, -d)) << "world-space particles move along";
        EXPECT_EQ(s.farRock->sleepThreshold(), 3.4028235e38f) << "far bodies stay awake";
    } else {
        EXPECT_EQ(s.root->transform()->position(), vk::Vector3::zero());
        EXPECT_EQ(s.vessel->position(), vk::Vector3(0, 0, d));
        EXPECT_EQ(s.dust->particles()[0].position, vk::Vector3(110, 5, 0));
    }
}

// The two distances bracket the threshold, one just short of 100 and one just past it.
INSTANTIATE_TEST_SUITE_P(Distance, FloatingOriginShift, testing::Values(ShiftCase{99, false}, ShiftCase{101, true}));

TEST(FloatingOrigin, LeashAtTheMaximumDistanceFromTheRoot) {
    SurfaceScene s;
    // With shifting on, a vessel 3000 out would be brought back to the origin, and the leash would
    // have nothing to hold.
    s.origin->useOriginShifting = false;
    s.vessel->SetPosition({0, 3000, 0});
    s.vessel->SetVelocity({0, 10, 0});
    s.origin->FixedUpdate();
    // The position is pulled back from 3000 to 2500 within the call itself, while the outward
    // speed drops only with the physics step below.
    EXPECT_NEAR(s.vessel->position().y, 2500, 1e-3);
    s.world.RunFrame();  // the physics step applies the damping acceleration
    EXPECT_LT(s.vessel->velocity().y, 10.0f);
}

TEST(FloatingOrigin, ResetPutsTheRootBack) {
    SurfaceScene s;
    s.root->transform()->SetPosition({1, 2, 3});
    s.origin->ResetScenePosition();
    EXPECT_EQ(s.root->transform()->position(), vk::Vector3::zero());
}

}  // namespace

// Particle systems on the CPU: emission, play states, gravity, limits and particles moved by code.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Quality.h"
#include "engine/render/ParticleSystem.h"

using namespace vk;

namespace {
// Runs particle systems on a virtual clock of 50 frames a second, so that counts and positions
// follow from the number of frames. Make gives a system with a long lifetime, a high particle
// limit and a fixed seed, so unless a test changes these, particles neither die nor hit the limit
// while it runs. The tests then alter the settings or the play state, run frames and read the
// particles back. TearDown resets the quality level, which is shared state that would otherwise
// carry over into later tests.
struct ParticleTest : ::testing::Test {
    World world{std::make_unique<VirtualClock>(1.0 / 50)};
    void TearDown() override { Quality::ResetForTest(); }
    ParticleSystem* Make(const Vector3& pos = {}, float rate = 10, float speed = 0) {
        auto* go = GameObject::Create("ps");
        go->transform()->SetPosition(pos);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 100;
        ps->main.startSpeed = speed;
        ps->main.maxParticles = 10000;
        ps->emission.rateOverTime = rate;
        ps->randomSeed = 42;
        return ps;
    }
};
}  // namespace

TEST_F(ParticleTest, EmitsAtItsRateUntilTheMultiplierSilencesIt) {
    ParticleSystem* ps = Make();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    world.RunFrames(50);          // one second
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->emission.rateOverTimeMultiplier = 0;
    world.RunFrames(50);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->emission.rateOverTimeMultiplier = 3;
    world.RunFrames(50);
    // 10 from the first second, none from the second and 10 * 3 from the third make 40.
    EXPECT_NEAR(ps->particleCount(), 40, 2);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndPlayStartsAgain) {
    ParticleSystem* ps = Make({}, 20);
    ps->main.startLifetime = 0.5f;
    world.RunFrames(25);
    EXPECT_GT(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // The lifetime is 0.5 s. After these 0.1 s the youngest particles are still alive; the 30
    // frames that follow bring the time since the stop to 0.7 s, which outlasts them all.
    world.RunFrames(5);
    EXPECT_GT(ps->particleCount(), 0);  // the living ones finish their lives
    world.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    world.RunFrames(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesEverythingAndPlayResumes) {
    ParticleSystem* ps = Make({}, 10, 2);
    world.RunFrames(20);
    std::vector<Particle> before;
    const int n = ps->GetParticles(before);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    world.RunFrames(20);
    std::vector<Particle> during;
    ASSERT_EQ(ps->GetParticles(during), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(during[i].position, before[i].position);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    world.RunFrame();
    ps->GetParticles(during);
    EXPECT_NE(during[0].position, before[0].position);
}

TEST_F(ParticleTest, ParticlesMovedByCodeStayMoved) {
    // A world-space emitter 101 m out; the origin shifts by its offset as the floating origin does it.
    ParticleSystem* ps = Make({101, 0, 0}, 10, 1);
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.5f;
    world.RunFrames(50);
    const Vector3 shift(-101, 0, 0);
    const bool wasPlaying = ps->isPlaying();
    ps->Pause();
    std::vector<Particle> parts(3);  // too small: the read grows it
    const int n = ps->GetParticles(parts);
    ASSERT_GT(n, 5);
    ASSERT_GE(static_cast<int>(parts.size()), n);
    std::vector<Vector3> expected;
    for (int i = 0; i < n; ++i) {
        parts[i].position += shift;
        // The one frame run after resuming lasts 1/50 s, so each particle should travel 0.02 s
        // further from its shifted place.
        expected.push_back(parts[i].position + parts[i].velocity * 0.02f);
    }
    ps->SetParticles(parts, n);
    // World-space particles do not follow their object, so the emitter has to be shifted
    // separately: 101 - 101 = 0.
    ps->gameObject()->transform()->SetPosition(Vector3::zero());
    if (wasPlaying) ps->Play();
    world.RunFrame();
    std::vector<Particle> after;
    // The resumed frame may emit more particles, so the count can grow; the first n must keep
    // their order.
    ASSERT_GE(ps->GetParticles(after), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(Vector3::Distance(after[i].position, expected[i]), 0.0f, 1e-4f) << i;
        // Radius 0.5 plus about one second at speed 1 stays near 1.5, well short of the old
        // distance of 101.
        EXPECT_LT(after[i].position.magnitude(), 2.0f);
    }
}

TEST_F(ParticleTest, LocalParticlesRideOnTheirObjectAndWorldOnesStay) {
    ParticleSystem* local = Make({0, 0, 0}, 0);
    ParticleSystem* worldPs = Make({0, 0, 0}, 0);
    worldPs->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Without a shape the particle starts at the object's origin, and at rate 0 it is the only
    // one, so the centre of the bounds shows where it is.
    local->shape.enabled = worldPs->shape.enabled = false;
    local->Emit(1);
    worldPs->Emit(1);
    local->transform()->SetPosition({0, 50, 0});
    worldPs->transform()->SetPosition({0, 50, 0});
    EXPECT_NEAR(local->bounds().center.y, 50.0f, 1e-4f);
    EXPECT_NEAR(worldPs->bounds().center.y, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, GravityBurstsLoopingAndDuration) {
    ParticleSystem* ps = Make({}, 0);
    ps->main.gravityModifier = 1;
    ps->main.duration = 1;
    ps->main.loop = false;
    ps->emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    world.RunFrames(50);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isEmitting());
    std::vector<Particle> p;
    ps->GetParticles(p);
    // This particle is from the burst at time 0 and has fallen for about 1 s. One frame of gravity
    // is about 0.2, which the tolerance covers.
    EXPECT_NEAR(p[0].velocity.y, -9.81f, 0.25f);
    world.RunFrames(100);
    EXPECT_EQ(ps->particleCount(), 8);

    ParticleSystem* looping = Make({}, 0);
    looping->main.duration = 0.2f;
    looping->emission.bursts = {{0.1f, 2}};
    world.RunFrames(50);
    // One second holds five loops of 0.2 s, each with a burst of 2.
    EXPECT_EQ(looping->particleCount(), 10);
}

TEST_F(ParticleTest, LimitFollowsMaxParticlesAndTheQualityLevel) {
    ParticleSystem* ps = Make({}, 1000);
    ps->main.maxParticles = 100;
    world.RunFrames(25);
    // Half a second at this rate would give 500 particles without the limit.
    EXPECT_EQ(ps->particleCount(), 100);
    Quality::SetLevel(0);
    EXPECT_EQ(ps->effectiveMaxParticles(), 25);
    // Emptying the system makes the count climb back up to the reduced limit of 25.
    ps->Clear();
    world.RunFrames(25);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make();
    ParticleSystem* child = nullptr;
    {
        BuildScope scope;  // fields are set before Awake, as templates do
        child = GameObject::Create("child", parent->transform())->AddComponent<ParticleSystem>();
        child->main.playOnAwake = false;
    }
    world.RunFrame();
    EXPECT_FALSE(child->isPlaying());
    // The child has not played yet, so if it plays after this restart, the parent's Play reached
    // it.
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false stops the parent alone.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(parent->isPlaying());
}

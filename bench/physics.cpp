// Physics step cost: 200 bodies of mixed shapes on a ground, while colliding and once resting.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Step length in seconds, so 100 steps are two simulated seconds and 500 are ten; the virtual
// clock gets the same value.
constexpr float kDt = 0.02f;
constexpr int kBodies = 200;

// Owns the world, while `bodies` holds plain pointers to components living in it, valid only as
// long as the world is. The world is made first because the objects are then created without
// naming one.
struct Scene {
    std::unique_ptr<vk::World> world;
    std::vector<vk::Rigidbody*> bodies;

    explicit Scene(float sleepThreshold) {
        world = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(kDt));
        vk::GameObject* ground = vk::GameObject::Create("Ground");
        // The ground box is 1 thick, so a centre at -0.5 puts its top face at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<vk::BoxCollider>()->SetSize({60, 1, 60});
        for (int i = 0; i < kBodies; ++i) {
            vk::GameObject* go = vk::GameObject::Create("Body");
            // Shapes alternate by index, giving 50 of each, mixed through both layers.
            switch (i % 4) {
                case 0: go->AddComponent<vk::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f}); break;
                case 1: go->AddComponent<vk::SphereCollider>()->SetRadius(0.4f); break;
                case 2: go->AddComponent<vk::CapsuleCollider>()->SetHeight(1.2f); break;
                case 3: {
                    auto* m = go->AddComponent<vk::MeshCollider>();
                    m->SetConvex(true);
                    m->SetMesh({{-0.4f, 0, -0.4f}, {0.4f, 0, -0.4f}, {0, 0, 0.4f}, {0, 0.7f, 0}}, {});
                    break;
                }
            }
            auto* rb = go->AddComponent<vk::Rigidbody>();
            rb->SetSleepThreshold(sleepThreshold);
            bodies.push_back(rb);
        }
        Drop();
    }

    // A loose 10 × 10 grid two layers high, tilted so bodies land on each other.
    void Drop() {
        // Everything follows from the index, so each drop starts from the same poses. Body 137 is
        // layer 1, cell 37: x = 2.5 * 1.1 + 0.4 = 3.15, y = 1 + 1.5 + 0.3 = 2.8, z = -1.5 * 1.1 +
        // 0.3 = -1.35.
        for (int i = 0; i < kBodies; ++i) {
            const int layer = i / 100, cell = i % 100;
            vk::Rigidbody* rb = bodies[i];
            rb->SetPosition({(cell % 10 - 4.5f) * 1.1f + layer * 0.4f, 1.0f + layer * 1.5f + (cell % 3) * 0.3f,
                             (cell / 10 - 4.5f) * 1.1f + layer * 0.3f});
            rb->SetRotation(
                vk::Quaternion::Euler(static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 360), 0));
            // Both velocities are overwritten, or a repeated drop would carry over motion from the
            // last one.
            rb->SetVelocity({0, -2, 0});
            rb->SetAngularVelocity({});
        }
    }

    void Step(int n = 1) {
        auto& physics = vk::PhysicsWorld::Get();
        // Steps physics directly instead of running world frames, so the timing leaves out the
        // other systems.
        for (int i = 0; i < n; ++i) physics.OnFixedStep(kDt);
    }
};

// The first two seconds after a drop: falling, landing, piling and sliding. Re-dropped every 100 steps.
void BM_PhysicsStepColliding(benchmark::State& state) {
    Scene scene(0.005f);
    int steps = 0;
    for (auto _ : state) {
        // True on the first iteration too, then every 100th; the timer is paused so that placing
        // the bodies isn't measured.
        if (steps++ % 100 == 0) {
            state.PauseTiming();
            scene.Drop();
            state.ResumeTiming();
        }
        scene.Step();
    }
}
BENCHMARK(BM_PhysicsStepColliding)->Unit(benchmark::kMicrosecond);

// Settled for ten seconds; with sleeping off every body stays awake in resting contact.
void BM_PhysicsStepResting(benchmark::State& state) {
    const bool sleeping = state.range(0) != 0;
    Scene scene(sleeping ? 0.005f : 0.0f);
    // Runs before the timed loop, so the landing doesn't count.
    scene.Step(500);
    for (auto _ : state) scene.Step();
    state.SetLabel(sleeping ? "sleeping allowed" : "kept awake");
}
BENCHMARK(BM_PhysicsStepResting)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Renderer benchmarks: the stand-in scene with the null and the OpenGL renderer, particle simulation.
#include <benchmark/benchmark.h>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GLBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Window.h"

namespace {

// One frame of the stand-in scene's world: scripts, particles, videos and the null renderer's bookkeeping.
void BM_NullRendererDemoFrame(benchmark::State& state) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::BuildDemoScene();
    world.RunFrames(3);
    for (auto _ : state) world.RunFrame();
}
BENCHMARK(BM_NullRendererDemoFrame)->Unit(benchmark::kMicrosecond);

// Twenty world-space emitters at their limit of 1000 particles each, simulated for one frame.
void BM_ParticleSimulation20x1000(benchmark::State& state) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    std::vector<vk::ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i) {
        auto* ps = vk::GameObject::Create("ps")->AddComponent<vk::ParticleSystem>();
        ps->main.simulationSpace = vk::ParticleSystemSimulationSpace::World;
        ps->main.maxParticles = 1000;
        ps->main.startLifetime = 1000;
        ps->main.gravityModifier = 0.1f;
        ps->emission.rateOverTime = 0;
        ps->Emit(1000);
        systems.push_back(ps);
    }
    for (auto _ : state)
        for (auto* ps : systems) ps->Simulate(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ParticleSimulation20x1000)->Unit(benchmark::kMicrosecond);

// A whole frame drawn and finished by the GPU (glFinish), so the time is the real cost of a frame.
void BM_GLDemoFrame(benchmark::State& state) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::WindowSettings ws;
    ws.width = static_cast<int>(state.range(0));
    ws.height = static_cast<int>(state.range(1));
    ws.vsync = false;
    ws.msaaSamples = static_cast<int>(state.range(2));
    auto window = vk::Window::Open(ws);
    if (!window) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    vk::BuildDemoScene();
    world.RunFrames(3);
    window->backend()->Finish();
    for (auto _ : state) {
        world.RunFrame();
        window->backend()->Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Width, height, samples per pixel (4 is what the default quality level asks for).
BENCHMARK(BM_GLDemoFrame)->Args({1280, 720, 4})->Args({1280, 720, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

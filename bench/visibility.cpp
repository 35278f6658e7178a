// The per-frame line tests that decide which body icons and whether the sun's light and flare are seen, in the
// game's steady headless Space frame (boarded, powered up over the Earth), from the console room and from outside.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/universe/AstroBody.h"
#include "src/universe/SunLight.h"
#include "bench/BoardedSpace.h"
#include "bench/ScratchDataFolder.h"

namespace {

// One frame's worth of the visibility work: every body's late update (its icon's line to the observer) and the
// sunlight's (its two lines from the star), as the frame runs them. `view` is script run after boarding: none
// stays in the console room (where icons are not shown), "click SwitchView" goes to the exterior view.
void SpaceFrameVisibility(benchmark::State& state, const char* view) {
    vk::Log::SetEcho(false);
    ScratchDataFolder folder;
    if (!folder.ok()) return state.SkipWithError("no scratch folder");
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    const ScenarioResult boarded = BoardInSpace(world, view);
    if (!boarded.ok) return state.SkipWithError(boarded.message.c_str());
    const std::vector<AstroBody*> bodies = vk::FindObjectsOfType<AstroBody>();
    SunLight* sun = SunLight::Instance();
    if (bodies.empty() || !sun) return state.SkipWithError("no universe");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (AstroBody* body : bodies) body->LateUpdate();
        sun->LateUpdate();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    state.counters["bodies"] = static_cast<double>(bodies.size());
    // The share of the 8.33 ms frame of a 120 Hz display, in percent.
    state.counters["percentOfFrame"] = 100 * spent.count() / static_cast<double>(state.iterations()) / (1000.0 / 120);
}
BENCHMARK_CAPTURE(SpaceFrameVisibility, ConsoleRoom, "")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(SpaceFrameVisibility, Exterior, "click SwitchView\nwait 2\n")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

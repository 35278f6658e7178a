// A whole steady headless frame of the game in "Space": boarded, powered up at the default place over the
// Earth, sitting in the console room (every system, the interface layout, the HUD, the universe and physics).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "bench/BoardedSpace.h"
#include "bench/ScratchDataFolder.h"

namespace {

void BM_HeadlessSpaceFrame(benchmark::State& state) {
    vk::Log::SetEcho(false);
    ScratchDataFolder folder;
    if (!folder.ok()) return state.SkipWithError("no scratch folder");
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    const ScenarioResult boarded = BoardInSpace(world);
    if (!boarded.ok) return state.SkipWithError(boarded.message.c_str());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.RunFrames(1);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    // The share of the 8.33 ms frame of a 120 Hz display that one frame takes, in percent.
    state.counters["percentOfFrame"] = 100 * spent.count() / static_cast<double>(state.iterations()) / (1000.0 / 120);
}
BENCHMARK(BM_HeadlessSpaceFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

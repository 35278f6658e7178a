// Scenario scripts: typing a long text into the title screen's name field, replacing what it held.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "bench/ScratchDataFolder.h"

namespace {

// The real first scene in a headless world over a scratch folder; each iteration types N characters over
// the N the field already holds, so both the erasing and the typing are measured.
void BM_TypeReplacesALongText(benchmark::State& state) {
    vk::Log::SetEcho(false);
    ScratchDataFolder folder;
    if (!folder.ok()) return state.SkipWithError("no scratch folder");
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        ScenarioRunner runner(true);
        runner.Run("frames 3\n");
        const std::string line = "type inputShipName " + std::string(size_t(state.range(0)), 'a') + "\n";
        runner.Run(line);
        for (auto _ : state) benchmark::DoNotOptimize(runner.Run(line).ok);
        state.SetComplexityN(state.range(0));
    }
}
BENCHMARK(BM_TypeReplacesALongText)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

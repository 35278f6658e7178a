// Whole frames of the time-vortex view drawn for real at 1280×720 (Mesa's software renderer under the offscreen
// driver): the ship boards, takes off with the levers and is timed while it rides the tube.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "src/core/VORNAK.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "bench/ScratchDataFolder.h"

namespace {

void BM_TimeVortexView(benchmark::State& state) {
    vk::Log::SetEcho(false);
    ScratchDataFolder folder;
    if (!folder.ok()) return state.SkipWithError("no scratch folder");
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        vk::WindowSettings settings;
        settings.vsync = false;
        std::unique_ptr<vk::Window> window = vk::Window::Open(settings);
        // Boarding, the exterior view, the handbrake to the vortex and the throttle up; a standard take-off
        // enters the vortex 12.3 s after the lever.
        const ScenarioResult trip = ScenarioRunner(true).Run(
            "frames 3\ntype inputShipName Nova\nclick CreateButton\nclick PlayButton\nwait 22\nclick SwitchView\nwait 1\n"
            "key 3\nhold \"left alt\" 1.2\nwait 14\n");
        VORNAK* ship = VORNAK::Instance();
        if (!window || !trip.ok || !ship || ship->vornakState() != VORNAK_State::InVortex) {
            state.SkipWithError(("the ship did not reach the vortex: " + trip.message).c_str());
        } else {
            for (auto _ : state) world.RunFrame();
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
}
BENCHMARK(BM_TimeVortexView)->UseRealTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

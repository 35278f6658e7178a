// The vessel's physics step with its read-outs, flying in the game's own Space scene 400 km over the Earth,
// and the heap allocations it makes once warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/hud/HudFormat.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "bench/CountingAllocator.h"
#include "bench/ScratchDataFolder.h"

namespace {

// The game as a player has it: boarded, outside, handbrake at Flight, half throttle, W held.
struct Flying {
    // Declared first, so it is destroyed after the world, which runs on it.
    ScratchDataFolder folder;
    std::unique_ptr<vk::World> world;
    VORNAK* vessel = nullptr;
    ScenarioResult boarded;

    // Builds the whole game on a virtual clock of 1/60 s a frame, then boards by script. The
    // script's result is kept because VesselStep quotes its line and message when the vessel turns
    // out not to fly.
    Flying() {
        vk::Log::SetEcho(false);
        world = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        boarded = ScenarioRunner(true).Run(
            "frames 3\ntype inputShipName Nova\nclick CreateButton\nwait 1\nclick PlayButton\nwait 25\nclick SwitchView\n"
            "key 2\nslide throttle/slider 0.5\n");
        // Read after the script has run, since boarding is what brings the vessel about. It may
        // still be null, so the thrust along z is set only when there is a vessel.
        vessel = VORNAK::Instance();
        if (vessel) vessel->thrustDirection = Vec3d(0, 0, 1);
    }
    // Takes the world down while the scratch folder still exists.
    ~Flying() {
        world.reset();
    }
};

void VesselStep(benchmark::State& state) {
    Flying game;
    // The null test comes first, so FlyMode is asked only of a vessel that exists.
    if (!game.vessel || !game.vessel->FlyMode()) {
        const std::string why = "the vessel is not flying: line " + std::to_string(game.boarded.line) + " " +
                                game.boarded.message;
        state.SkipWithError(why.c_str());
        return;
    }
    // A hundred steps before the count starts, so that first-use work such as growing buffers
    // stays out of the figure.
    for (int i = 0; i < 100; ++i) game.vessel->FixedUpdate();
    const long long before = allocations.load();
    for (auto _ : state) game.vessel->FixedUpdate();
    // An average over the whole loop: a single allocation in 1000 steps shows as 0.001, not as 0.
    state.counters["allocationsPerStep"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["speed km/s"] = game.vessel->speed / 1000;
}
BENCHMARK(VesselStep)->Unit(benchmark::kMicrosecond);

// The read-out formats alone, into warm buffers.
void ReadoutFormats(benchmark::State& state) {
    // The strings live outside the loop, so a pass can reuse the capacity the last one left.
    std::string a, b, c, d, e, f;
    double x = 123456.789;
    const long long before = allocations.load();
    for (auto _ : state) {
        hud_format::Meters(x, a);
        hud_format::Velocity(x, b);
        hud_format::Thrust(x, c);
        hud_format::ArrivalTime(x * 1000, 17.5, d);
        hud_format::Pressure(101325.0f, e);
        hud_format::Temperature(x * 0.001, f);
        benchmark::DoNotOptimize(a.data());
        // The value moves on every pass, so the formats do not print the same digits again and
        // again.
        x += 1.25;
    }
    state.counters["allocationsPerSet"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(ReadoutFormats)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

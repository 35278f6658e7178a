// Whole frames of the game's views drawn for real at 1280×720 (Mesa's software renderer under the offscreen
// driver): the title screen, then in the same run the console view and the exterior view after boarding.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "src/cameras/CameraManager.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "bench/ProcessTime.h"
#include "bench/ScratchDataFolder.h"

namespace {

// One game for all three benchmarks, in the order they run.
struct Game {
    ScratchDataFolder folder;
    std::unique_ptr<vk::World> world;
    std::unique_ptr<vk::Window> window;
    std::string error;

    Game() {
        vk::Log::SetEcho(false);
        if (!folder.ok()) return;
        world = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        OpenWindow();
    }
    ~Game() {
        window.reset();
        world.reset();
    }
    void OpenWindow() {
        vk::WindowSettings settings;
        settings.vsync = false;
        window = vk::Window::Open(settings);
    }
    // Boarding takes 25 s of game time, drawn as the player sees it; only the views after it are timed.
    // The benchmark library calls a benchmark more than once (to size its runs): the ship boards once.
    bool Board() {
        if (CameraManager::Instance()) return true;
        const ScenarioResult boarded =
            ScenarioRunner(true).Run("frames 3\ntype inputShipName Nova\nclick CreateButton\nclick PlayButton\nwait 25\n");
        error = boarded.message;
        return boarded.ok && window && CameraManager::Instance();
    }
    static Game& Get() {
        if (!instance) instance = std::make_unique<Game>();
        return *instance;
    }
    // The window and the world close before the program's own statics (meshes, shaders, the sky) go at exit:
    // a world torn down after them would reach into freed memory.
    static void Close() { instance.reset(); }
    static inline std::unique_ptr<Game> instance;
};

// The first frames of a view load and upload what it shows (planet maps, say); they are not its frame rate.
void Frames(benchmark::State& state) {
    Game& game = Game::Get();
    game.world->RunFrames(20);
    const double cpuStart = ProcessSeconds();
    for (auto _ : state) game.world->RunFrame();
    // Processor time of every thread (the game's and the software renderer's): far steadier than the wall
    // clock on a busy machine.
    state.counters["cpuMsPerFrame"] = (ProcessSeconds() - cpuStart) * 1000 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TitleScreen(benchmark::State& state) {
    if (!Game::Get().window) return state.SkipWithError("no window");
    Frames(state);
}

void BM_ConsoleView(benchmark::State& state) {
    if (!Game::Get().Board()) return state.SkipWithError(("boarding failed: " + Game::Get().error).c_str());
    CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Console);
    Frames(state);
}

void BM_ExteriorView(benchmark::State& state) {
    if (!Game::Get().Board()) return state.SkipWithError(("boarding failed: " + Game::Get().error).c_str());
    CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Exterior);
    Frames(state);
}

BENCHMARK(BM_TitleScreen)->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleView)->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExteriorView)->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Game::Close();
    return 0;
}

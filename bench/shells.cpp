// The cost of the vessel's shell in the exterior view: the same boarded game drawn with the shell worn and
// with it hidden, by the OpenGL renderer, each frame finished by the GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include "content/customisation/Shells.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "bench/ScratchDataFolder.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The boarded game's exterior view at 1280x720 with the default 4x MSAA. Each iteration draws two frames of
// the same world, the first with the shell hidden (the empty view) and the second with it worn, so both see
// the same load on the machine; counters give each one's mean wall and thread-CPU time in milliseconds
// (run with LP_NUM_THREADS=0 and the software renderer rasterises on this thread, so its CPU time is the
// whole cost). Argument 1: the factory shell; 2 to 5: the catalogue exteriors.
void BM_ExteriorViewShellCost(benchmark::State& state) {
    vk::Log::SetEcho(false);
    ScratchDataFolder folder;
    if (!folder.ok()) return state.SkipWithError("no scratch folder");
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        ScenarioRunner(true).Run("frames 3\ntype inputShipName Nova\nclick CreateButton\nclick PlayButton\nwait 25\n");
        vk::WindowSettings ws;
        ws.width = 1280;
        ws.height = 720;
        ws.vsync = false;
        auto window = vk::Window::Open(ws);
        VORNAK* vessel = VORNAK::Instance();
        CamouflageCircuit* circuit = vessel ? vessel->camouflageCircuit.get() : nullptr;
        if (!window || !circuit || !CameraManager::Instance()) {
            state.SkipWithError("no window or no boarded vessel");
        } else {
            static const char* const exteriors[] = {"Classic", "Lighthouse", "Monolith", "Obelisk"};
            const int which = static_cast<int>(state.range(0));
            if (which >= 2) {
                circuit->ApplyDisguise(vk::AssetReference(shells::ExteriorTemplate(exteriors[which - 2])));
                world.RunFrames(3);
            }
            CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Exterior);
            world.RunFrames(10);
            window->backend()->Finish();
            double wall[2] = {0, 0}, cpu[2] = {0, 0};
            for (auto _ : state) {
                for (int worn = 0; worn < 2; ++worn) {
                    circuit->SetVisible(worn == 1);
                    const auto start = std::chrono::steady_clock::now();
                    const double cpuStart = ThreadSeconds();
                    world.RunFrame();
                    window->backend()->Finish();
                    cpu[worn] += ThreadSeconds() - cpuStart;
                    wall[worn] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                }
            }
            const double n = static_cast<double>(state.iterations());
            state.counters["empty_ms"] = wall[0] / n * 1e3;
            state.counters["shell_ms"] = wall[1] / n * 1e3;
            state.counters["empty_cpu_ms"] = cpu[0] / n * 1e3;
            state.counters["shell_cpu_ms"] = cpu[1] / n * 1e3;
            state.counters["cost_cpu_ms"] = (cpu[1] - cpu[0]) / n * 1e3;
            int triangles = 0, renderers = 0;
            for (vk::MeshRenderer* r : circuit->shell->GetComponentsInChildren<vk::MeshRenderer>(true)) {
                ++renderers;
                if (const vk::Mesh* mesh = r->mesh()) triangles += mesh->triangleCount();
            }
            state.counters["renderers"] = renderers;
            state.counters["triangles"] = triangles;
            state.SetLabel(circuit->shell->gameObject()->name());
        }
    }
}
BENCHMARK(BM_ExteriorViewShellCost)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

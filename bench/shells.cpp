// The cost of the vessel's shell in the exterior view: the same boarded game drawn with the shell worn and
// with it hidden, by the OpenGL renderer, each frame finished by the GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include "content/customisation/Shells.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Window.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"

namespace {

// Argument 0: the shell hidden (the empty view); 1: the factory shell worn; 2 to 5: the catalogue exteriors.
void BM_ExteriorView(benchmark::State& state) {
    vk::Log::SetEcho(false);
    std::string folder = (std::filesystem::temp_directory_path() / "vk-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return state.SkipWithError("no scratch folder");
    vk::Files::SetDataFolder(folder);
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
            circuit->SetVisible(which != 0);
            CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Exterior);
            world.RunFrames(10);
            window->backend()->Finish();
            for (auto _ : state) {
                world.RunFrame();
                window->backend()->Finish();
            }
            state.SetLabel(which == 0 ? "empty" : circuit->shell->gameObject()->name());
        }
    }
    vk::Files::SetDataFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExteriorView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// The title screen against a plain probe (one lit, textured sphere) drawn in the same run by the same
// OpenGL driver at 1280×720: the ratio of their frame rates says what the title's looks cost.
// Usage: bench_title [SECONDS] [probe|title|both]; prints each frame rate and the ratio title ÷ probe, also
// by processor time per frame, which a busy machine disturbs far less than the wall clock.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Noise.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "src/persistence/GameScenes.h"
#include "bench/ProcessTime.h"
#include "bench/ScratchDataFolder.h"

namespace {

std::unique_ptr<vk::Window> OpenWindow() {
    vk::WindowSettings ws;
    ws.width = 1280;
    ws.height = 720;
    ws.vsync = false;
    return vk::Window::Open(ws);
}

struct Rate {
    double fps = 0;         // frames per second of wall time
    double cpuPerFrame = 0; // processor milliseconds a frame, all threads: steadier on a busy machine
};

// Frames over `seconds` of wall time, each frame finished by the driver before the next.
Rate Measure(vk::World& world, vk::Window& window, double seconds) {
    world.RunFrames(10);
    window.backend()->Finish();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessSeconds();
    int frames = 0;
    double elapsed = 0;
    do {
        world.RunFrame();
        window.backend()->Finish();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return {frames / elapsed, (ProcessSeconds() - cpuStart) * 1000 / frames};
}

// About 20,000 triangles, a 1024² mipmapped texture, the standard shader's per-pixel light, filling the
// middle of the view about as much as the title's planet fills its corner.
Rate ProbeSphere(double seconds) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    auto window = OpenWindow();
    if (!window) return {};
    auto* camera = vk::GameObject::Create("Camera")->AddComponent<vk::Camera>();
    camera->clearFlags = vk::CameraClearFlags::SolidColor;
    camera->backgroundColor = vk::Color(0, 0, 0, 1);
    camera->fieldOfView = 40;
    camera->transform()->SetPosition({0, 0, -3});
    auto* light = vk::GameObject::Create("Light")->AddComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    light->transform()->SetEulerAngles({20, -40, 0});

    auto texture = std::make_shared<vk::Texture2D>(1024, 1024, true);
    texture->filterMode = vk::FilterMode::Trilinear;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float n = vk::Noise::Fbm(vk::Vector3(x / 64.0f, y / 64.0f, 0), 4, 3);
            texture->SetPixel(x, y, vk::Color(n, 0.5f * n + 0.2f, 1 - n, 1));
        }
    texture->Apply();
    auto material = std::make_shared<vk::Material>("Standard");
    material->SetMainTexture(texture);
    vk::AddMeshRenderer(vk::GameObject::Create("Sphere"), vk::Meshes::Sphere(0.9f, 142, 72), material);
    return Measure(world, *window, seconds);
}

// The first scene as a player meets it: the backdrop, the sky and the creation panel over them.
Rate TitleScreen(double seconds) {
    ScratchDataFolder folder;
    Rate rate;
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        if (auto window = OpenWindow()) {
            world.scenes().LoadSceneAsync(GameScenes::kFirstScene);
            rate = Measure(world, *window, seconds);
        }
    }
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string which = argc > 2 ? argv[2] : "both";
    if (seconds <= 0 || (which != "probe" && which != "title" && which != "both")) {
        std::fprintf(stderr, "usage: bench_title [SECONDS] [probe|title|both]\n");
        return 2;
    }
    vk::Log::SetEcho(false);
    Rate probe, title;
    auto print = [](const char* what, const Rate& r) {
        std::printf("%s: %.1f fps (%.2f ms a frame, %.2f ms of processor time)\n", what, r.fps,
                    r.fps > 0 ? 1000 / r.fps : 0.0, r.cpuPerFrame);
    };
    if (which != "title") print("probe", probe = ProbeSphere(seconds));
    if (which != "probe") print("title", title = TitleScreen(seconds));
    if (probe.fps > 0 && title.fps > 0)
        std::printf("ratio: %.2f by frame rate, %.2f by processor time\n", title.fps / probe.fps,
                    probe.cpuPerFrame / title.cpuPerFrame);
    return probe.fps > 0 || title.fps > 0 ? 0 : 1;
}

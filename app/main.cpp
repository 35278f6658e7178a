// The vornak executable: parses the command line and runs the game, windowed or headless.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiDemo.h"
#include "src/shared/AlertWindow.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "src/universe/Ephemeris.h"

namespace {
// Options of the window and the stand-in scene, which the shared parser leaves in `rest`.
struct WindowOptions {
    std::string screenshot;  // --screenshot FILE: captured after the frames
    bool demo = false;       // --demo: the stand-in scene instead of the game
    bool uiDemo = false;     // --ui-demo: a canvas with every kind of widget instead of the game
    std::string alert;       // --alert TEXT: the alert window shows TEXT once the scene is up
    int width = 1280, height = 720;
    std::string error;
};

WindowOptions ParseWindowOptions(const AppOptions& o) {
    WindowOptions w;
    for (size_t i = 0; i < o.rest.size(); ++i) {
        const std::string& a = o.rest[i];
        auto value = [&]() -> std::string {
            if (i + 1 < o.rest.size()) return o.rest[++i];
            w.error = a + " needs a value";
            return {};
        };
        if (a == "--screenshot") w.screenshot = value();
        else if (a == "--demo") w.demo = true;
        else if (a == "--ui-demo") w.uiDemo = true;
        else if (a == "--alert") w.alert = value();
        else if (a == "--width") w.width = std::atoi(value().c_str());
        else if (a == "--height") w.height = std::atoi(value().c_str());
    }
    return w;
}
}  // namespace

int main(int argc, char** argv) {
    const AppOptions options = AppOptions::Parse(argc, argv);
    const WindowOptions win = ParseWindowOptions(options);
    if (!options.error.empty() || !win.error.empty()) {
        std::fprintf(stderr, "vornak: %s\n", (options.error.empty() ? win.error : options.error).c_str());
        return 2;
    }
    // --ephemeris DATE prints the star system for the date and leaves; it needs no window and no save.
    for (size_t i = 0; i < options.rest.size(); ++i) {
        if (options.rest[i] != "--ephemeris") continue;
        if (i + 1 >= options.rest.size()) {
            std::fprintf(stderr, "vornak: --ephemeris needs a date\n");
            return 2;
        }
        return RunEphemeris(options.rest[i + 1]);
    }
    if (!PrepareDataFolder(options)) return 2;
    // Headless runs use the virtual clock so that a script plays the same way every time; a window runs
    // on the wall clock.
    vk::World world(options.headless ? std::unique_ptr<vk::Clock>(std::make_unique<vk::VirtualClock>(1.0 / 60))
                                     : std::unique_ptr<vk::Clock>(std::make_unique<vk::RealClock>()));
    // Declared after the world, so it closes first.
    std::unique_ptr<vk::Window> window;
    if (!options.headless) {
        vk::WindowSettings ws;
        ws.title = vk::Application::productName();
        ws.width = win.width > 0 ? win.width : 1280;
        ws.height = win.height > 0 ? win.height : 720;
        window = vk::Window::Open(ws);
        if (!window) {
            std::fprintf(stderr, "vornak: no window could be opened (try --headless)\n");
            return 1;
        }
        // The player's keys, mouse and fingers reach the game through the window's event stream.
        vk::Window::sdlEvents().Subscribe(&vk::Input::HandleSdlEvent);
        vk::Random::InitStateFromEntropy();
    }
    world.Service<vk::InputSystem>();
    if (options.touch) vk::Input::SetTouchEmulation(true);
    if (win.uiDemo) vk::UiDemo::Build();
    else if (win.demo || vk::SceneManager::RegisteredNames().empty()) vk::BuildDemoScene();
    else StartFirstScene();
    if (!win.alert.empty() && vk::Templates::Instantiate("AlertWindow") && AlertWindow::Instance())
        AlertWindow::Instance()->Print(win.alert);
    if (!options.script.empty()) return RunScenario(options.script, options.headless);
    if (window) {
        // Until the window closes, or for --frames N frames.
        for (long long n = 0; !vk::Application::quitRequested() &&
                              (options.frames < 0 || n < options.frames);
             ++n) {
            world.RunFrame();
            world.clock().WaitForFrameRate(vk::Application::targetFrameRate());
        }
    } else {
        world.RunFrames(options.frames < 0 ? 1 : options.frames);
    }
    if (!win.screenshot.empty() && !vk::Screenshot::Capture(win.screenshot)) return 1;
    return 0;
}

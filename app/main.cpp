// The vornak executable: parses the command line and runs the game, windowed or headless.
#include <cstdio>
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

int main(int argc, char** argv) {
    // The whole line is read before anything else, so a bad one leaves every file as it was.
    const AppOptions options = AppOptions::Parse(argc, argv);
    if (options.exitCode) {
        if (!options.error.empty()) std::fprintf(stderr, "vornak: %s\nRun vornak --help for the options.\n", options.error.c_str());
        std::fputs(options.output.c_str(), stdout);
        return *options.exitCode;
    }
    // --ephemeris DATE prints the star system for the date and leaves; it needs no window and no save.
    if (options.ephemeris) return RunEphemeris(*options.ephemeris);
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
        ws.width = options.width;
        ws.height = options.height;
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
    if (options.uiDemo) vk::UiDemo::Build();
    else if (options.demo || vk::SceneManager::RegisteredNames().empty()) vk::BuildDemoScene();
    else StartFirstScene();
    if (!options.alert.empty() && vk::Templates::Instantiate("AlertWindow") && AlertWindow::Instance())
        AlertWindow::Instance()->Print(options.alert);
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
    if (!options.screenshot.empty() && !vk::Screenshot::Capture(options.screenshot)) return 1;
    return 0;
}

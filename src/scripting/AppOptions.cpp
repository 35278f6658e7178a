// Command-line parsing and the data-folder and first-scene start-up steps.
#include "src/scripting/AppOptions.h"
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "src/persistence/FreshStart.h"
#include "src/persistence/GameScenes.h"

namespace {

// A whole number of at least `least` that fits an int, written in full ("10x", "ten" and "1e3" are refused).
CLI::Validator WholeNumber(int least) {
    const std::string what = "a whole number of " + std::to_string(least) + " or more";
    return CLI::Validator(
        [least, what](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            // The parser takes no leading space or plus sign, and a number too large for an int
            // comes back as an error, so neither slips through as a wrong value.
            const auto [at, ec] = std::from_chars(text.data(), end, value);
            // All three tests are needed: the error code catches text without a number and
            // overflow, the end position catches trailing characters, and the last catches numbers
            // that are too small, such as 0 for a width.
            if (ec != std::errc() || at != end || value < least) return "needs " + what + ", not \"" + text + "\"";
            // An empty string tells CLI11 that the value is accepted; any other text is the error
            // message.
            return {};
        },
        "INT>=" + std::to_string(least));
}

}  // namespace

// Parse neither prints nor exits. It leaves the text and the exit code in the result, for the
// caller to act on.
AppOptions AppOptions::Parse(int argc, const char* const* argv) {
    AppOptions o;
    // The options are bound to the fields of `o` by reference, so parsing writes straight into it
    // and options not given keep the defaults of AppOptions.
    CLI::App app("VORNAK: a space-and-time flight game.", "vornak");
    app.set_version_flag("--version", std::string("vornak ") + VORNAK_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
    app.add_option("--frames", o.frames, "Frames to run, then leave (without a script)")->check(WholeNumber(0));
    app.add_option("--data-dir", o.dataDir, "Keep the save and settings in DIR instead of the player's folder")
        ->type_name("DIR");
    app.add_flag("--fresh", o.fresh, "Empty the --data-dir folder before the game starts");
    app.add_option("--script", o.script, "Play a scenario script (see docs/scripting.md)")->type_name("FILE");
    app.add_flag("--touch", o.touch, "Behave as a touch device (the left mouse button is a finger)");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the window after the frames")->type_name("FILE");
    app.add_flag("--demo", o.demo, "Show the renderer's stand-in scene instead of the game");
    app.add_flag("--ui-demo", o.uiDemo, "Show every kind of interface widget instead of the game");
    app.add_option("--alert", o.alert, "Show TEXT in the alert window once the scene is up")->type_name("TEXT");
    app.add_option("--width", o.width, "Window width in pixels")->check(WholeNumber(1));
    app.add_option("--height", o.height, "Window height in pixels")->check(WholeNumber(1));
    app.add_option("--ephemeris", o.ephemeris, "Print the star system's state for an ISO 8601 date as JSON, and leave")
        ->type_name("DATE");
    try {
        // CLI11 reports help and version requests as exceptions too. Their handlers must stand
        // before the one for ParseError, their base class, or a plain --help would end as an error
        // with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        o.output = app.help();
        o.exitCode = 0;
    } catch (const CLI::CallForVersion& e) {
        o.output = std::string(e.what()) + "\n";
        o.exitCode = 0;
    } catch (const CLI::ParseError& e) {
        o.error = e.what();
        o.exitCode = 2;
    }
    return o;
}

bool PrepareDataFolder(const AppOptions& options) {
    // Without --data-dir nothing is touched, so --fresh on its own never empties the player's
    // usual folder.
    if (options.dataDir.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Made absolute so that a later change of the working directory does not move the save.
    const fs::path dir = fs::absolute(options.dataDir, ec);
    // Emptying is tried only with --fresh, and a failure stops here, so the game does not start on
    // leftovers of an earlier run.
    if (std::string error; options.fresh && !EmptyGameDataFolder(dir.string(), error)) {
        std::fprintf(stderr, "Cannot empty the data folder: %s\n", error.c_str());
        return false;
    }
    if (!vk::Files::CreateFolder(dir.string())) {
        std::fprintf(stderr, "Cannot create the data folder %s\n", dir.c_str());
        return false;
    }
    // Set last, once the folder is known to exist. SaveManager builds its path from this setting,
    // so this step has to run before the save is read or written.
    vk::Files::SetDataFolder(dir.string());
    return true;
}

// The load is asynchronous, so the scene can't be assumed to be there when this returns.
void StartFirstScene() { vk::World::Get().scenes().LoadSceneAsync(GameScenes::kFirstScene); }

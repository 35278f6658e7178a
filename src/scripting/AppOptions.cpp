// Command-line parsing and the data-folder and first-scene start-up steps.
#include "src/scripting/AppOptions.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "src/persistence/FreshStart.h"
#include "src/persistence/GameScenes.h"

AppOptions AppOptions::Parse(int argc, char** argv) {
    AppOptions o;
    auto value = [&](int& i, const std::string& name) -> std::string {
        if (i + 1 < argc) return argv[++i];
        o.error = name + " needs a value";
        return {};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--fresh") o.fresh = true;
        else if (a == "--touch") o.touch = true;
        else if (a == "--frames") o.frames = std::atoi(value(i, a).c_str());
        else if (a == "--data-dir") o.dataDir = value(i, a);
        else if (a == "--script") o.script = value(i, a);
        else o.rest.push_back(a);
    }
    return o;
}

bool PrepareDataFolder(const AppOptions& options) {
    if (options.dataDir.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::absolute(options.dataDir, ec);
    if (std::string error; options.fresh && !EmptyGameDataFolder(dir.string(), error)) {
        std::fprintf(stderr, "Cannot empty the data folder: %s\n", error.c_str());
        return false;
    }
    if (!vk::Files::CreateFolder(dir.string())) {
        std::fprintf(stderr, "Cannot create the data folder %s\n", dir.c_str());
        return false;
    }
    vk::Files::SetDataFolder(dir.string());
    return true;
}

void StartFirstScene() { vk::World::Get().scenes().LoadSceneAsync(GameScenes::kFirstScene); }

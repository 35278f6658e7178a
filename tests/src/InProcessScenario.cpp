// The scenario helper's world and runner, compiled once for every test that plays a script.
#include "tests/src/InProcessScenario.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"

InProcessScenario::InProcessScenario(const std::string& name, const std::function<void()>& whileRunning) {
    // The script is read before the working directory moves, so a relative content path still
    // resolves from the starting folder.
    const std::filesystem::path script =
        std::filesystem::path(VORNAK_CONTENT_DIR) / ".." / "tests" / "scenarios" / name;
    auto text = vk::Files::ReadAllText(script.string());
    EXPECT_TRUE(text.has_value()) << script;
    vk::Log::SetEcho(false);
    // mkdtemp overwrites the six X characters in this buffer, so afterwards tmpl holds the real
    // folder name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vk-scenario-XXXXXX").string();
    EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(root_);
    vk::Files::SetDataFolder((std::filesystem::path(root_) / "data").string());
    // Leaves only after the folders are switched, so the destructor's restoring steps always match
    // what was done here.
    if (!text) return;
    // The world is local and closes with the constructor; what outlives it for Read is the files
    // under root_.
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    StartFirstScene();
    const ScenarioResult result = ScenarioRunner(true).Run(*text);
    EXPECT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
    if (whileRunning) whileRunning();
}

InProcessScenario::~InProcessScenario() {
    // Steps out of the scratch folder before deleting it.
    std::filesystem::current_path(previous_);
    vk::Files::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    vk::Log::SetEcho(true);
}

DumpValue InProcessScenario::Read(const std::string& file) const {
    auto text = vk::Files::ReadAllText((std::filesystem::path(root_) / file).string());
    EXPECT_TRUE(text.has_value()) << file;
    // An unreadable file fails the expectation but still parses as JSON null, so the caller's
    // comparisons fail instead of the parser throwing.
    return ParseDump(text ? *text : "null");
}

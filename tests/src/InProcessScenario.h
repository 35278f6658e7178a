// Plays a scenario script of tests/scenarios in-process, in a scratch folder, so a test can read what it dumped.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"

class InProcessScenario {
public:
    // Plays `name` (a file of tests/scenarios) from the title screen, with the working directory and the data
    // folder in a fresh scratch folder; `whileRunning` sees the world as the script left it, before it closes.
    explicit InProcessScenario(const std::string& name, const std::function<void()>& whileRunning = {}) {
        const std::filesystem::path script =
            std::filesystem::path(VORNAK_CONTENT_DIR) / ".." / "tests" / "scenarios" / name;
        auto text = vk::Files::ReadAllText(script.string());
        EXPECT_TRUE(text.has_value()) << script;
        vk::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "vk-scenario-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        vk::Files::SetDataFolder((root_ / "data").string());
        if (!text) return;
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
        const ScenarioResult result = ScenarioRunner(true).Run(*text);
        EXPECT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
        if (whileRunning) whileRunning();
    }
    ~InProcessScenario() {
        std::filesystem::current_path(previous_);
        vk::Files::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }

    // A JSON file the script dumped.
    nlohmann::json Read(const std::string& file) const {
        auto text = vk::Files::ReadAllText((root_ / file).string());
        EXPECT_TRUE(text.has_value()) << file;
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

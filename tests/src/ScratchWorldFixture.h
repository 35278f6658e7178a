// A world on a virtual clock over a scratch data folder, with every log message recorded.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"
#include "engine/text/WallClock.h"

struct LoggedMessage {
    std::string text;
    vk::LogType type;
};

class ScratchWorldTest : public ::testing::Test {
protected:
    // `folderPrefix` names the scratch folder in the temp directory, so a leftover one says whose it is.
    explicit ScratchWorldTest(const char* folderPrefix) : folderPrefix_(folderPrefix) {}

    // Derived fixtures call this first and stop if it failed (HasFatalFailure()).
    void SetUp() override {
        vk::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / (folderPrefix_ + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        vk::Files::SetDataFolder(root_.string());
        vk::Culture::SetDevice(vk::Culture::EnGB());
        logToken_ = vk::Log::messageReceived().Subscribe(
            [this](const std::string& m, const std::string&, vk::LogType t) { logged.push_back({m, t}); });
        world_ = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(1.0 / 60));
    }

    void TearDown() override {
        world_.reset();
        vk::Log::messageReceived().Unsubscribe(logToken_);
        vk::WallClock::SetProvider(nullptr);
        vk::Culture::ResetDevice();
        vk::Files::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }

    std::string SavePath() const { return (root_ / "player_vornak.json").string(); }
    bool Logged(const std::string& text, vk::LogType type) const {
        for (auto& m : logged)
            if (m.text == text && m.type == type) return true;
        return false;
    }

    std::filesystem::path root_;
    std::unique_ptr<vk::World> world_;
    std::vector<LoggedMessage> logged;
    int logToken_ = 0;

private:
    std::string folderPrefix_;
};

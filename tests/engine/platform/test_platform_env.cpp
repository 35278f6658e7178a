// A scratch data folder for the whole platform test run, so no test reaches a player's real files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include "engine/core/Log.h"

namespace {

class ScratchDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vk-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        setenv("VORNAK_DATA_DIR", root_.c_str(), 1);
        vk::Log::SetEcho(false);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ScratchDataFolder);

}  // namespace

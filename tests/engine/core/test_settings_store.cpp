// Tests of the settings store: typed values with defaults, saving to its file and reading it back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

namespace fs = std::filesystem;
using vk::SettingsStore;

namespace {

// Checks a process-wide settings store against a real settings.json in a scratch folder made fresh
// for each test. SetUp points VORNAK_DATA_DIR at that folder and then reloads the store; TearDown
// puts the variable back and reloads again. Between the two, a test sets values, saves, reloads
// and reads, so the reload plays the part of a program restart: whatever is read after it came
// from the file and not from memory.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Log::SetEcho(false);
        // The value is copied because setenv may invalidate the pointer from getenv. An empty
        // optional records that the variable was unset, which differs from set but empty.
        const char* v = getenv("VORNAK_DATA_DIR");
        savedDir_ = v ? std::optional<std::string>(v) : std::nullopt;
        // mkdtemp overwrites the six X characters in place, so the path is taken from tmpl only
        // after the call.
        std::string tmpl = (fs::temp_directory_path() / "vk-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        setenv("VORNAK_DATA_DIR", root_.c_str(), 1);
        // The store is static, so values of an earlier test would still be in memory without this.
        // It comes after setenv so that the new folder counts.
        SettingsStore::ReloadForTest();
    }
    void TearDown() override {
        if (savedDir_) setenv("VORNAK_DATA_DIR", savedDir_->c_str(), 1);
        else unsetenv("VORNAK_DATA_DIR");
        SettingsStore::ReloadForTest();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }
    std::optional<std::string> savedDir_;
    fs::path root_;
};

TEST_F(SettingsStoreTest, TypedValuesSurviveSaveAndReload) {
    EXPECT_FALSE(SettingsStore::HasKey("AstroHUD"));
    EXPECT_EQ(SettingsStore::GetInt("AstroHUD", 1), 1);
    EXPECT_EQ(SettingsStore::GetFloat("LocalRenderDistance", 5000.0f), 5000.0f);
    EXPECT_EQ(SettingsStore::GetString("name", "none"), "none");

    SettingsStore::SetInt("AstroHUD", 0);
    // This spells the smallest int; the literal 2147483648 does not fit an int by itself.
    SettingsStore::SetInt("MaxScore2", -2147483647 - 1);
    SettingsStore::SetFloat("LocalRenderDistance", 3000.0f);
    // 0.1f has no exact binary form, so the exact comparison after the reload demands that the
    // file hold enough digits to give back the same float.
    SettingsStore::SetFloat("sfxVolume", 0.1f);
    SettingsStore::SetFloat("GrolmGameBestTime", FLT_MAX);
    SettingsStore::SetFloat("lat", 36.72016f);
    // JSON has no number for infinity, so this value cannot travel as a plain JSON number.
    SettingsStore::SetFloat("inf", INFINITY);
    SettingsStore::SetString("name", "Ship \"é\"\n");
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_TRUE(fs::exists(root_ / "settings.json"));

    SettingsStore::ReloadForTest();
    EXPECT_EQ(SettingsStore::GetInt("AstroHUD", 1), 0);
    EXPECT_EQ(SettingsStore::GetInt("MaxScore2"), -2147483647 - 1);
    EXPECT_EQ(SettingsStore::GetFloat("LocalRenderDistance"), 3000.0f);
    EXPECT_EQ(SettingsStore::GetFloat("sfxVolume"), 0.1f);
    EXPECT_EQ(SettingsStore::GetFloat("GrolmGameBestTime"), FLT_MAX);
    EXPECT_EQ(SettingsStore::GetFloat("lat"), 36.72016f);
    EXPECT_EQ(SettingsStore::GetFloat("inf"), INFINITY);
    EXPECT_EQ(SettingsStore::GetString("name"), "Ship \"é\"\n");

    // Each key answers only for its own type.
    EXPECT_EQ(SettingsStore::GetInt("LocalRenderDistance", 7), 7);
    EXPECT_EQ(SettingsStore::GetFloat("AstroHUD", 2.5f), 2.5f);
    EXPECT_EQ(SettingsStore::GetString("AstroHUD", "d"), "d");
    EXPECT_EQ(SettingsStore::GetInt("name", 9), 9);
    // Setting another type replaces the key's value and type.
    SettingsStore::SetString("AstroHUD", "on");
    EXPECT_EQ(SettingsStore::GetInt("AstroHUD", 5), 5);
    EXPECT_EQ(SettingsStore::GetString("AstroHUD"), "on");
}

TEST_F(SettingsStoreTest, OnlySaveReachesTheFile) {
    SettingsStore::SetInt("difficulty", 2);
    SettingsStore::SetFloat("musicVolume", 0.5f);
    ASSERT_TRUE(SettingsStore::Save());

    SettingsStore::SetInt("difficulty", 1);
    // Deleting is an unsaved change too: the reload brings 0.5 back, and the differing default of
    // 1.0 proves it was found.
    SettingsStore::DeleteKey("musicVolume");
    EXPECT_FALSE(SettingsStore::HasKey("musicVolume"));
    SettingsStore::ReloadForTest();  // unsaved changes are dropped
    EXPECT_EQ(SettingsStore::GetInt("difficulty"), 2);
    EXPECT_EQ(SettingsStore::GetFloat("musicVolume", 1.0f), 0.5f);

    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("difficulty"));
    // Saving the emptied store must overwrite the earlier file, or the reload would bring
    // difficulty back as 2.
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::ReloadForTest();
    EXPECT_FALSE(SettingsStore::HasKey("difficulty"));
    EXPECT_FALSE(SettingsStore::HasKey("musicVolume"));
}

TEST_F(SettingsStoreTest, DamagedFileGivesDefaultsAndKeepsGoodValues) {
    ASSERT_TRUE(vk::Files::WriteAllText((root_ / "settings.json").string(), "{ not json"));
    EXPECT_EQ(SettingsStore::GetInt("AstroHUD", 1), 1);

    // Values of the wrong kind are skipped one by one.
    ASSERT_TRUE(vk::Files::WriteAllText((root_ / "settings.json").string(),
                                        R"({"int":{"a":1.5,"b":3,"c":99999999999},"float":{"d":"x","e":2},)"
                                        R"("string":{"f":4,"g":"ok"}})"));
    SettingsStore::ReloadForTest();
    // 1.5 is not a whole number, so it is dropped and not rounded.
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_EQ(SettingsStore::GetInt("b"), 3);
    // 99999999999 is beyond the int range of about 2.1 billion.
    EXPECT_FALSE(SettingsStore::HasKey("c"));
    EXPECT_FALSE(SettingsStore::HasKey("d"));
    // A whole JSON number is still a valid float, so 2 reads as 2.0.
    EXPECT_EQ(SettingsStore::GetFloat("e"), 2.0f);
    EXPECT_FALSE(SettingsStore::HasKey("f"));
    EXPECT_EQ(SettingsStore::GetString("g"), "ok");
}

}  // namespace

// Tests of the data folder's resolution, plain-name paths and atomic whole-file writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <optional>
#include <string>
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using vk::Files;

namespace {

// Saves and restores the variables that steer the data folder, and hands out a fresh scratch folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Log::SetEcho(false);
        for (const char* name : kVars) {
            const char* v = getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        std::string tmpl = (fs::temp_directory_path() / "vk-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        setenv("VORNAK_DATA_DIR", (root_ / "data").c_str(), 1);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
            else unsetenv(kVars[i]);
        }
        Files::SetDataFolder("");
        std::error_code ec;
        fs::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }
    static constexpr const char* kVars[] = {"VORNAK_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
    fs::path root_;
};

TEST_F(FilesTest, DataFolderFollowsPrecedenceAndIsCreated) {
    const std::string env = (root_ / "env").string(), cli = (root_ / "cli").string(),
                      xdg = (root_ / "xdg").string(), home = (root_ / "home").string();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    setenv("VORNAK_DATA_DIR", env.c_str(), 1);
    Files::SetDataFolder(cli);

    EXPECT_EQ(Files::DataFolder(), env);
    EXPECT_TRUE(fs::is_directory(env));
    EXPECT_TRUE(Files::DataFolderOverridden());

    unsetenv("VORNAK_DATA_DIR");
    EXPECT_EQ(Files::DataFolder(), cli);
    EXPECT_TRUE(fs::is_directory(cli));
    EXPECT_TRUE(Files::DataFolderOverridden());

    Files::SetDataFolder("");
    EXPECT_EQ(Files::DataFolder(), xdg + "/vornak");
    EXPECT_FALSE(Files::DataFolderOverridden());

    // A relative XDG_DATA_HOME is invalid by the XDG rules and falls back to the home folder.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(Files::DataFolder(), home + "/.local/share/vornak");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::DataFolder(), home + "/.local/share/vornak");
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/vornak"));
}

TEST_F(FilesTest, PathInAcceptsOnlyPlainNames) {
    const std::string folder = Files::DataFolder();
    EXPECT_EQ(Files::PathIn("player_vornak.json"), folder + "/player_vornak.json");
    EXPECT_EQ(Files::PathIn("a..b.txt"), folder + "/a..b.txt");
    EXPECT_EQ(Files::PathIn(".hidden"), folder + "/.hidden");
    for (std::string_view bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "..\\x", "a/../b"})
        EXPECT_EQ(Files::PathIn(bad), "") << bad;
    EXPECT_EQ(Files::PathIn(std::string_view("a\0b", 3)), "");
}

TEST_F(FilesTest, WholeFileRoundTripExistsAndDelete) {
    const std::string path = Files::PathIn("privacy.txt");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path), std::nullopt);
    EXPECT_FALSE(Files::Delete(path));

    const std::string text("line one\nsecond \0 byte\xc3\xa9", 24);
    ASSERT_TRUE(Files::WriteAllText(path, text));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(path), text);
    ASSERT_TRUE(Files::WriteAllText(path, ""));
    EXPECT_EQ(Files::ReadAllText(path), "");

    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllText(""), std::nullopt);
    EXPECT_FALSE(Files::WriteAllText("", "x"));
    // A folder is not a file to read or delete.
    EXPECT_EQ(Files::ReadAllText(Files::DataFolder()), std::nullopt);
    EXPECT_FALSE(Files::Delete(Files::DataFolder()));
}

TEST_F(FilesTest, FailedAtomicWriteKeepsOldFileAndLeavesNoTemporary) {
    const std::string path = Files::PathIn("player_vornak.json");
    const std::string oldText = R"({"name":"old ship","energy":1000})";
    ASSERT_TRUE(Files::WriteAllText(path, oldText));

    Files::FailNextWriteForTest();
    EXPECT_FALSE(Files::WriteAllText(path, std::string(4096, 'n')));
    EXPECT_EQ(Files::ReadAllText(path), oldText);
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(Files::DataFolder())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"player_vornak.json"});

    // The hook is one-shot: the next write goes through.
    EXPECT_TRUE(Files::WriteAllText(path, "new"));
    EXPECT_EQ(Files::ReadAllText(path), "new");

    // A target folder that does not exist fails without creating anything.
    EXPECT_FALSE(Files::WriteAllText((root_ / "missing" / "f.txt").string(), "x"));
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

}  // namespace

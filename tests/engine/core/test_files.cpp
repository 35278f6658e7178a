// Tests of the data folder's resolution, plain-name paths and atomic whole-file writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

TEST_F(FilesTest, ReplacingKeepsTheModeWritesThroughLinksAndSparesReadOnlyFiles) {
    const fs::path folder = Files::DataFolder();
    const fs::path save = folder / "player_vornak.json";
    ASSERT_TRUE(Files::WriteAllText(save.string(), "one"));
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Files::WriteAllText(save.string(), "two"));
    EXPECT_EQ(fs::status(save).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);

    // The link stays a link; the file it points at, in another folder, gets the new text.
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(Files::WriteAllText((elsewhere / "real.json").string(), "old"));
    const fs::path link = folder / "extraContent.json";
    fs::create_symlink("../elsewhere/real.json", link);
    ASSERT_TRUE(Files::WriteAllText(link.string(), "new"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(Files::ReadAllText((elsewhere / "real.json").string()), "new");
    for (auto& e : fs::directory_iterator(elsewhere)) EXPECT_EQ(e.path().filename(), "real.json");

    // A file with no write permission was made read-only on purpose: it is refused, and says why.
    fs::permissions(save, fs::perms::owner_read);
    EXPECT_FALSE(Files::WriteAllText(save.string(), "three"));
    EXPECT_NE(Files::LastWriteError().find("read-only"), std::string::npos) << Files::LastWriteError();
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Files::ReadAllText(save.string()), "two");
    EXPECT_TRUE(Files::WriteAllText(save.string(), "four"));
    EXPECT_EQ(Files::LastWriteError(), "");
}

TEST_F(FilesTest, OpeningTheFolderRemovesInterruptedWritesOfProcessesThatAreGone) {
    // A process id that is certainly free: a child that has been waited for.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), mine = std::to_string(getpid());

    const fs::path folder = root_ / "data";
    fs::create_directories(folder);
    const std::vector<std::string> stale = {".player_vornak.json.tmp." + dead + ".0",
                                            ".extraContent.json.tmp." + dead + ".17"};
    const std::vector<std::string> kept = {
        ".player_vornak.json.tmp." + mine + ".3",  // a write of this very process
        "player_vornak.json.tmp." + dead + ".0",   // not our naming: no leading dot
        ".notes.tmp." + dead + ".x",               // not our naming: the counter is not a number
        ".bashrc", "player_vornak.json"};
    for (const auto& n : stale) ASSERT_TRUE(Files::WriteAllText((folder / n).string(), "half"));
    for (const auto& n : kept) ASSERT_TRUE(Files::WriteAllText((folder / n).string(), "keep"));

    Files::SetDataFolder((root_ / "other").string());
    unsetenv("VORNAK_DATA_DIR");
    Files::DataFolder();  // leave the folder, then open it again
    Files::SetDataFolder(folder.string());
    EXPECT_EQ(Files::DataFolder(), folder.string());
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(folder / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(folder / n)) << n;
}

}  // namespace

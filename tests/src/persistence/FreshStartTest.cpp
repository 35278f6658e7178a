// Tests of the fresh start: only the game's own files go, and a folder holding anything else is refused whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include "src/persistence/FreshStart.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a new temporary folder, plants one-letter files below it with Touch, then hands
// EmptyGameDataFolder a path inside it. The tests read back the returned verdict, the error text
// and what is left on disk. They share only root_, which SetUp makes and TearDown removes with its
// contents.
class FreshStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vk-fresh-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs a buffer it
        // may change, and root_ can be set only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Touch(const fs::path& p) {
        // An ofstream makes no folders, so the parents must exist before the file is opened.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::path root_;
};

TEST_F(FreshStartTest, OnlyTheGamesOwnFilesGo) {
    const fs::path data = root_ / "data";
    for (const char* name : {"player_vornak.json", "extraContent.json", "settings.json", "privacy.txt",
                             "player_vornak.kept-20261225-010203.json", "extraContent.kept-20261225-010203-2.json",
                             ".player_vornak.json.tmp.4242.7", "gallery/shot 1.png"})
        Touch(data / name);
    std::string error;
    ASSERT_TRUE(EmptyGameDataFolder(data.string(), error)) << error;
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_empty(data));
    // Nothing there yet is already fresh.
    EXPECT_TRUE(EmptyGameDataFolder((root_ / "missing").string(), error)) << error;
    EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(FreshStartTest, AFolderHoldingAnythingElseIsRefusedAndKeepsEverything) {
    struct Case {
        const char* what;
        std::vector<const char*> others;
        const char* named;
    };
    // The names are expected sorted and by top-level entry: .bashrc precedes Documents because '.'
    // sorts before 'D', and letter.txt is not named. Of five strangers three are named and 5 - 3 =
    // 2 are counted.
    const Case cases[] = {
        {"a home folder", {"Documents/letter.txt", ".bashrc"}, "(.bashrc, Documents)"},
        {"a file named like ours with more after it", {"player_vornak.json.bak"}, "(player_vornak.json.bak)"},
        {"a folder in place of one of our files", {"settings.json/inner"}, "(settings.json)"},
        {"a temporary of another file", {".notes.txt.tmp.1.2"}, "(.notes.txt.tmp.1.2)"},
        {"many", {"a", "b", "c", "d", "e"}, "(a, b, c and 2 more)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = root_ / c.what;
        // One removable file is planted in each case, so its survival shows that a refusal deletes
        // nothing.
        Touch(data / "player_vornak.json");
        for (const char* o : c.others) Touch(data / o);
        std::string error;
        EXPECT_FALSE(EmptyGameDataFolder(data.string(), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_TRUE(fs::exists(data / "player_vornak.json"));
        for (const char* o : c.others) EXPECT_TRUE(fs::exists(data / o)) << o;
    }
    std::string error;
    Touch(root_ / "plain");
    EXPECT_FALSE(EmptyGameDataFolder((root_ / "plain").string(), error));
    EXPECT_TRUE(fs::exists(root_ / "plain"));
}

}  // namespace

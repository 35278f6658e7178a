// The localisation table: the shipped English table, tables loaded from files, and texts that follow them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"

using namespace vk;
using uitest::UiFixture;

namespace {
struct TableFile {
    std::string path = (std::filesystem::temp_directory_path() / "vornak_ui_strings_test.json").string();
    explicit TableFile(const std::string& json) { std::ofstream(path) << json; }
    ~TableFile() { std::remove(path.c_str()); }
};
// Every test leaves the shipped table in place for the next.
struct Restore {
    ~Restore() { Localization::SetLanguage("en"); }
};
}  // namespace

TEST(Localization, TheEnglishTableShipsInTheContentFolder) {
    Restore r;
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::Get("selectGame"), "Select a game");
    EXPECT_TRUE(std::filesystem::exists(Localization::ContentFolder() + "/strings/en.json"));
    // An entry the table lacks reads as its own name.
    EXPECT_EQ(Localization::Get("no.such.entry"), "no.such.entry");
    EXPECT_FALSE(Localization::SetLanguage("xx"));
    EXPECT_EQ(Localization::language(), "en");
}

TEST(Localization, LoadingAFileReplacesTheTableOnlyWhenItReads) {
    Restore r;
    TableFile f(R"({"play": "Jouer", "count": 3})");
    ASSERT_TRUE(Localization::LoadFile(f.path));
    EXPECT_EQ(Localization::Get("play"), "Jouer");
    EXPECT_FALSE(Localization::Has("count"));  // not a string
    EXPECT_FALSE(Localization::Has("selectGame"));
    TableFile bad("[1, 2");
    Log::SetEcho(false);
    EXPECT_FALSE(Localization::LoadFile(bad.path));
    Log::SetEcho(true);
    EXPECT_FALSE(Localization::LoadFile("/nonexistent/strings.json"));
    EXPECT_EQ(Localization::Get("play"), "Jouer");
}

TEST_F(UiFixture, LocalizedTextFollowsTheTable) {
    Restore r;
    GameObject* label = ui::CreateWidget("Label", canvasObject->transform());
    auto* text = label->AddComponent<Text>();
    auto* loc = label->AddComponent<LocalizedText>();
    loc->SetKey("play");
    EXPECT_EQ(text->text, "Play");
    Localization::Set("play", "Go");
    EXPECT_EQ(text->text, "Go");
    Destroy(label);
    world.RunFrame();
    Localization::Set("play", "Again");  // a destroyed text is no longer told
}

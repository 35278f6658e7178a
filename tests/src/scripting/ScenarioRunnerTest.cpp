// Tests of the scenario interpreter: failures with their line, quoting, dumps, and the command line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "src/scripting/StateDump.h"

namespace fs = std::filesystem;

// Runs short scripts against the real first scene and checks the ScenarioResult: whether the
// script went through, which line stopped it, what the message says and whether it quit. SetUp
// goes in a fixed order, first a temporary data folder, then a World on a virtual clock, then the
// scene, so that a ship created by a click is saved in the folder where In() places the dumps.
// Scripts that look at the scene's own objects first run a few frames. The option tests further
// down need no world and check command-line parsing and the preparation of the data folder.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Log::SetEcho(false);
        // mkdtemp writes the generated name over the six X characters, so it needs a modifiable
        // string; the path is copied to root_ only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "vk-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        vk::Files::SetDataFolder(root_.string());
        // The quit request belongs to the application and not to the world, so it would outlive a
        // test whose script quits and end the next script early.
        vk::Application::ResetQuitForTest();
        world_ = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>(1.0 / 60));
        StartFirstScene();
    }
    void TearDown() override {
        // The world goes first, while its data folder still exists and is still set.
        world_.reset();
        vk::Application::ResetQuitForTest();
        vk::Files::SetDataFolder("");
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }
    // Each call makes a new runner, but all calls within a test act on the same world.
    ScenarioResult Run(const std::string& script) { return ScenarioRunner(true).Run(script); }
    std::string In(const std::string& name) const { return (root_ / name).string(); }

    fs::path root_;
    std::unique_ptr<vk::World> world_;
};

TEST_F(ScenarioRunnerTest, FailuresNameTheirLine) {
    struct Case {
        std::string script;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"frames 2\n\n# a comment\nfly away\n", 4, "unknown command fly"},
        {"frames 2\nexpect playButton visible\n", 2, "expected playButton visible, it is hidden"},
        {"frames 2\nexpect creationAssistant/Heading Name a ship\n", 2,
         "expected creationAssistant/Heading to read \"Name a ship\", it reads \"Name your ship\""},
        {"frames x\n", 1, "frames x: not a whole number from 0 to 2147483647"},
        {"frames 1e20\n", 1, "frames 1e20: not a whole number from 0 to 2147483647"},
        {"frames 2.5\n", 1, "frames 2.5: not a whole number from 0 to 2147483647"},
        {"frames 1\nwait inf\n", 2, "wait inf: not a number of seconds from 0 to 31622400"},
        {"wait nan\n", 1, "wait nan: not a number of seconds from 0 to 31622400"},
        {"wait 1e400\n", 1, "wait 1e400: not a number of seconds from 0 to 31622400"},
        {"wait -1\n", 1, "wait -1: not a number of seconds from 0 to 31622400"},
        {"touch nan 3\n", 1, "usage: touch X Y"},
        {"frames 1\nclick nothingHere\n", 2, "click nothingHere: no object at \"nothingHere\""},
        {"key nokey\n", 1, "unknown key nokey"},
        {"type \"unterminated\n", 1, "unterminated quote"},
        {"frames 1\nexpect-log Never said\n", 2, "nothing logged as \"Never said\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Frames run by one case stay run for the following ones, so a new case must not count on
        // an untouched title screen.
        ScenarioResult r = Run(c.script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST_F(ScenarioRunnerTest, AByteOrderMarkIsNotPartOfTheFirstLine) {
    // The literal is split because a hex escape takes every hex digit that follows, and the f of
    // "frames" would become part of \xBF. The lines end in \r\n, so the carriage return must not
    // stick to "hidden" either.
    ScenarioResult r = Run("\xEF\xBB\xBF" "frames 2\r\nexpect playButton hidden\r\n");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST_F(ScenarioRunnerTest, QuotedTextKeepsItsBlanks) {
    // The ship's name is four blanks, so the label shows five after its colon, one of its own and
    // four from the name. The line after quit would fail as an unknown command if it were still
    // read.
    ScenarioResult r = Run(
        "frames 3\n"
        "type inputShipName \"    \"\n"
        "expect inputShipName \"    \"\n"
        "click CreateButton\n"
        "expect vornakName \"Your ship's name:     \"\n"
        "expect-log No config file found\n"
        "quit\n"
        "this line is never read\n");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_TRUE(r.quit);
}

TEST_F(ScenarioRunnerTest, TypingReplacesWhatTheFieldHeld) {
    // If typing appended, the field would read "Nova-1Nova".
    ScenarioResult r = Run(
        "frames 3\n"
        "type inputShipName Nova-1\n"
        "type inputShipName Nova\n"
        "expect inputShipName Nova\n");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST_F(ScenarioRunnerTest, DumpsWriteTheSaveAndAnObjectsState) {
    // The dump of nothingHere is the seventh line and is meant to fail. It ends the script, but
    // the files written by the lines before it remain and are checked below.
    ScenarioResult r = Run("frames 3\ndump save " + In("none.json") + "\ntype inputShipName Nova\nclick CreateButton\n" +
                           "dump save " + In("save.json") + "\ndump state Preloader " + In("preloader.json") + "\n" +
                           "dump state nothingHere " + In("x.json") + "\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 7);
    // Before a ship exists the save is dumped as null, so the command succeeds and still writes a
    // file.
    EXPECT_EQ(*vk::Files::ReadAllText(In("none.json")), "null\n");
    // The dump is the save file's text unchanged, with one line break added.
    EXPECT_EQ(*vk::Files::ReadAllText(In("save.json")), *vk::Files::ReadAllText(In("player_vornak.json")) + "\n");
    auto state = vk::Json::ParseValue(*vk::Files::ReadAllText(In("preloader.json")));
    ASSERT_TRUE(state);
    EXPECT_EQ(*state->Find("name")->GetString(), "Preloader");
    const vk::JsonValue* preloader = state->Find("components")->Find("Preloader");
    ASSERT_NE(preloader, nullptr);
    EXPECT_EQ(*preloader->Find("face")->GetString(), "play");
    EXPECT_EQ(*preloader->Find("vornakConfig")->GetString(), "Nova");
}

TEST_F(ScenarioRunnerTest, DumpPathsSkipLevelsAndAnAmbiguousOneListsItsCandidates) {
    // Builds Panel/Left/Box/Leaf and Panel/Right/Box/Leaf. The paths asked for leave out Box, and
    // the second one also leaves out the side, which makes it fit both leaves.
    vk::GameObject* root = vk::GameObject::Create("Panel");
    for (const char* side : {"Left", "Right"}) {
        vk::GameObject* column = vk::GameObject::Create(side, root->transform());
        vk::GameObject::Create("Leaf", vk::GameObject::Create("Box", column->transform())->transform());
    }
    EXPECT_TRUE(Run("dump state Panel/Left/Leaf " + In("left.json") + "\n").ok);
    auto state = vk::Json::ParseValue(*vk::Files::ReadAllText(In("left.json")));
    ASSERT_TRUE(state);
    // The dump gives the full path, including the level that the script skipped.
    EXPECT_EQ(*state->Find("path")->GetString(), "Panel/Left/Box/Leaf");
    const ScenarioResult r = Run("dump state Panel/Leaf " + In("x.json") + "\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "dump state: Panel/Leaf names several objects (Panel/Left/Box/Leaf, Panel/Right/Box/Leaf)");
}

TEST_F(ScenarioRunnerTest, TheQuitButtonEndsTheScript) {
    // playButton is hidden at this point, so the last line would fail if the click did not end the
    // script first.
    ScenarioResult r = Run("frames 3\nclick QuitApplication\nexpect playButton visible\n");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.quit);
}

TEST(AppOptionsTest, ParsesEveryOption) {
    // Covers both ways to give a value, "--width 640" and "--height=480", and places flags without
    // a value between the others to show that they do not swallow the next argument.
    const char* argv[] = {"vornak", "--headless", "--data-dir", "d", "--fresh", "--script", "s.vks", "--touch",
                          "--frames", "12", "--demo", "--width", "640", "--height=480", "--alert", "hi",
                          "--screenshot", "p.png", "--ephemeris", "2024-03-20"};
    AppOptions o = AppOptions::Parse(int(std::size(argv)), argv);
    // An unset exitCode means that the program goes on; the next test covers the lines that set
    // it.
    EXPECT_FALSE(o.exitCode);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.script, "s.vks");
    EXPECT_EQ(o.frames, 12);
    EXPECT_TRUE(o.touch);
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(o.uiDemo);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.alert, "hi");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.ephemeris, "2024-03-20");
    const char* none[] = {"vornak"};
    AppOptions d = AppOptions::Parse(1, none);
    EXPECT_FALSE(d.exitCode);
    // -1 marks the option as not given. It cannot be mistaken for an entered value, because
    // --frames refuses negative numbers.
    EXPECT_EQ(d.frames, -1);
    EXPECT_FALSE(d.ephemeris);
}

TEST(AppOptionsTest, BadLinesExitTwoNamingTheOptionAndHelpAndVersionExitZero) {
    // Each wrong line must name the offending option, even when valid ones come before it. Numbers
    // are taken whole or not at all, so "10x" is not 10, and 99999999999 is refused because it
    // does not fit an int. Help is also given after other options.
    struct Case { std::vector<const char*> args; int exit; const char* mentions; } cases[] = {
        {{"--bogus"}, 2, "--bogus"},
        {{"--headless", "--frames", "10", "--bogus"}, 2, "--bogus"},
        {{"stray"}, 2, "stray"},
        {{"--frames", "ten"}, 2, "--frames"},
        {{"--frames", "10x"}, 2, "--frames"},
        {{"--frames", "-3"}, 2, "--frames"},
        {{"--frames", "99999999999"}, 2, "--frames"},
        {{"--width", "0"}, 2, "--width"},
        {{"--script"}, 2, "--script"},
        {{"--help"}, 0, "--data-dir"},
        {{"--data-dir", "x", "-h"}, 0, "--ephemeris"},
        {{"--version"}, 0, "vornak 0."},
    };
    for (const Case& c : cases) {
        // The first argument is the program's name, which Parse does not treat as an option.
        std::vector<const char*> argv = {"vornak"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const AppOptions o = AppOptions::Parse(int(argv.size()), argv.data());
        ASSERT_TRUE(o.exitCode) << c.args[0];
        EXPECT_EQ(*o.exitCode, c.exit) << c.args[0];
        // Help and version text go to output, complaints to error, so the text is looked for where
        // its exit code says it belongs.
        const std::string& text = c.exit == 0 ? o.output : o.error;
        EXPECT_NE(text.find(c.mentions), std::string::npos) << c.args[0] << ": " << text;
    }
}

TEST(AppOptionsTest, FreshEmptiesOnlyTheGivenFolder) {
    std::string tmpl = (fs::temp_directory_path() / "vk-fresh-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // The data folder lies one level below the temporary one, so the test can tell emptying it
    // from deleting it.
    const fs::path dir = fs::path(tmpl) / "data";
    fs::create_directories(dir / "gallery");
    vk::Files::WriteAllText((dir / "player_vornak.json").string(), "{}");
    AppOptions o;
    o.dataDir = dir.string();
    ASSERT_TRUE(PrepareDataFolder(o));
    // Without fresh an existing save has to survive the preparation.
    EXPECT_TRUE(fs::exists(dir / "player_vornak.json"));
    o.fresh = true;
    ASSERT_TRUE(PrepareDataFolder(o));
    EXPECT_TRUE(fs::exists(dir));
    // Emptying includes subfolders such as gallery, while the folder itself stays.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(vk::Files::DataFolder(), dir.string());
    // PrepareDataFolder has made this folder the data folder of the whole process, so the setting
    // is cleared before the folder goes.
    vk::Files::SetDataFolder("");
    fs::remove_all(tmpl);
}

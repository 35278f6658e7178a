// Scenario scripts: player actions and checks, one command a line, played on the running game.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ScenarioResult {
    bool ok = true;
    // 1-based line of the failing command; 0 when the script could not be read.
    int line = 0;
    std::string message;
    // The game asked to quit (the quit command, or the game itself) before the script's end.
    bool quit = false;
};

class ScenarioRunner {
public:
    // Headless runs skip screenshots (nothing is drawn).
    explicit ScenarioRunner(bool headless) : headless_(headless) {}

    // Plays the script on the current world; stops at the first failing line.
    ScenarioResult Run(std::string_view script);

    // The save file as the game would write it now: the vessel's record when a vessel is set up,
    // otherwise the file as it stands; "null" when there is none.
    static std::string CurrentSaveText();

    // Splits a line into words; a word may be quoted ("two words") to keep blanks, with \" and \\ inside.
    // `rest` receives, for each word, the raw remainder of the line from that word on. False (and
    // `error`) for an unterminated quote.
    static bool Tokenize(const std::string& line, std::vector<std::string>& words, std::vector<std::string>& rest,
                         std::string& error);
    // A finite decimal number and nothing else: "inf", "nan" and values beyond a double are refused.
    static bool ParseNumber(const std::string& s, double& out);
    // A byte-order mark, as some editors write, is not part of the first line.
    static std::string_view WithoutByteOrderMark(std::string_view script);

private:
    bool Execute(const std::string& command, const std::vector<std::string>& args, std::string& error);
    // A finger held on a widget's centre (press) until it is lifted (release).
    bool PressOrRelease(bool press, const std::string& path, std::string& error);
    bool headless_;
    // Widgets held down by `press`, with the finger each holds.
    std::map<std::string, int> held_;
    std::vector<std::string> logged_;
};

// Reads and plays a script file; prints "FILE:LINE: message" on failure. The exit code: 0 when every
// command passed, 1 when one failed, 2 when the file could not be read.
int RunScenario(const std::string& path, bool headless);

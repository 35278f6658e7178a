// The scenario interpreter: parsing lines, driving frames and input, reading widgets, dumping saves and state.
#include "src/scripting/ScenarioRunner.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "src/core/PelluxDeposit.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/SaveJson.h"
#include "src/persistence/SaveManager.h"
#include "src/scripting/ScriptedGestures.h"
#include "src/scripting/StateDump.h"

// Plays a script one line at a time: Run splits a line with Tokenize, settles the arguments and
// passes them to Execute, which feeds scripted input, advances the world and reads widgets back. A
// failure travels as a false return with its text in `error`, and Run turns the first one into a
// result carrying the line number. Two things outlive a line: the logged messages that expect-log
// searches, and the fingers that press keeps down until release. Run advances no frames itself, so
// a check sees the game as the commands before it left it.
bool ScenarioRunner::Tokenize(const std::string& line, std::vector<std::string>& words, std::vector<std::string>& rest,
                              std::string& error) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // The only successful way out. Trailing blanks end here without adding a word, and an
        // empty line gives no words at all.
        if (i >= line.size()) return true;
        // Filled in step with `words`, so rest[n] starts at words[n]. For `type name Ada  L`,
        // rest[2] is `Ada  L` with both blanks kept.
        rest.push_back(line.substr(i));
        std::string word;
        // A quote counts only at the start of a word: in ab"c it is an ordinary character.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it is, so \" does not close the
                // word. A backslash that ends the line has nothing to escape and is kept as text.
                if (c == '\\' && i < line.size()) word.push_back(line[i++]);
                else if (c == '"') { closed = true; break; }
                else word.push_back(c);
            }
            // On this path `rest` already has one entry more than `words`, so the caller must drop
            // both.
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // The remainder of a quoted word is the word itself.
            rest.back() = word;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.push_back(line[i++]);
        }
        // Reached for "" too, which gives an empty word; that is how a script passes an empty
        // text.
        words.push_back(word);
    }
}

bool ScenarioRunner::ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a stale ERANGE would refuse a
    // good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // For an empty string `end` already points at the terminator, so only the empty test refuses
    // it. For "12x" `end` stops at the x. `out` is written even when the result is false.
    return !s.empty() && end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

std::string_view ScenarioRunner::WithoutByteOrderMark(std::string_view script) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr stops at the end of a shorter script, so no length check is needed. Left in place,
    // the mark would become part of the first word and turn a leading # comment into an unknown
    // command.
    if (script.substr(0, kByteOrderMark.size()) == kByteOrderMark) script.remove_prefix(kByteOrderMark.size());
    return script;
}

namespace {

// The longest wait a script may ask for: a year of game time.
constexpr double kMaxWaitSeconds = 366.0 * 86400.0;

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    if (!vk::Files::WriteAllText(path, text)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Objects by path, among every live object (active or not), by the rule of the widget paths.
std::vector<vk::GameObject*> FindObjects(const std::string& path) {
    std::vector<vk::GameObject*> found = vk::UiQuery::FindAll(path);
    // A single name that no object carries may name a component instead: the object that holds it.
    if (found.empty() && path.find('/') == std::string::npos) {
        // Tried only when the plain lookup found nothing, so an object's own name wins over a
        // component type of the same name.
        for (vk::GameObject* go : vk::World::Get().AllObjects()) {
            if (go->isDestroying()) continue;
            for (auto& c : go->components())
                if (StateDump::TypeName(*c) == path) {
                    // One entry per object even when two of its components match; a second would
                    // make `dump state` call a single object ambiguous.
                    found.push_back(go);
                    break;
                }
        }
    }
    return found;
}

// The path may name the field's own object or one that holds the field further down. Null when the
// path finds no object.
vk::InputField* FindField(const std::string& path) {
    vk::GameObject* go = vk::UiQuery::Find(path);
    if (!go) return nullptr;
    if (auto* f = go->GetComponent<vk::InputField>()) return f;
    return go->GetComponentInChildren<vk::InputField>(true);
}

}  // namespace

std::string ScenarioRunner::CurrentSaveText() {
    // The live record comes before the file, so a dump shows progress that has not been saved yet.
    if (VORNAK* vessel = VORNAK::Instance(); vessel && vessel->config) return ConfigToJson(vessel->RecordToSave());
    std::string path = vk::Files::DataFolder() + "/" + SaveManager::kFileName;
    if (SaveManager* saves = SaveManager::Instance()) path = saves->GetConfigPath();
    // An unreadable file becomes the JSON literal null, so `dump save` still writes a valid
    // document.
    return vk::Files::ReadAllText(path).value_or("null");
}

ScenarioResult ScenarioRunner::Run(std::string_view script) {
    // The handler captures `this` and must not outlive the run, which is why the loop is left by
    // `break` and not by `return`: each way out passes the Unsubscribe below. `logged_` is not
    // emptied here, so a second Run on the same runner still finds the earlier messages.
    int token = vk::Log::messageReceived().Subscribe(
        [this](const std::string& m, const std::string&, vk::LogType) { logged_.push_back(m); });
    ScenarioResult result;
    std::istringstream in{std::string(WithoutByteOrderMark(script))};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the line feed; in a file with CRLF endings the last word would
        // otherwise be "quit\r".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words, rest;
        std::string error;
        if (!Tokenize(line, words, rest, error)) {
            result = {false, number, error};
            break;
        }
        // An empty first word (a line starting with "") is no problem here: index 0 of an empty
        // std::string is the null character, and Execute then refuses it as an unknown command.
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] == "quit") {
            result.quit = true;
            break;
        }
        // The remainder after the command, for commands whose last argument is free text.
        std::vector<std::string> args(words.begin() + 1, words.end());
        // Joins free text back into one argument: `type name Ada  L` has four words but yields
        // {"name", "Ada  L"}. With too few words the arguments stay as split, and Execute answers
        // with the usage text.
        if (words[0] == "type" && words.size() >= 3) args = {words[1], rest[2]};
        if (words[0] == "expect" && words.size() >= 3) args = {words[1], rest[2]};
        if (words[0] == "expect-log" && words.size() >= 2) args = {rest[1]};
        if (!Execute(words[0], args, error)) {
            result = {false, number, error};
            break;
        }
        // Looked at after the command has succeeded, so a command that fails in the same step as a
        // quit is still reported as a failure.
        if (vk::Application::quitRequested()) {
            result.quit = true;
            break;
        }
    }
    vk::Log::messageReceived().Unsubscribe(token);
    return result;
}

// Runs one command. `return error = ..., false` stores the message and then, through the comma
// operator, returns false.
bool ScenarioRunner::Execute(const std::string& command, const std::vector<std::string>& args, std::string& error) {
    vk::World& world = vk::World::Get();
    auto need = [&](size_t n, const char* usage) {
        if (args.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    if (command == "frames") {
        double n = 0;
        if (!need(1, "frames N")) return false;
        // The upper bound must hold before the cast, as converting a double outside int's range is
        // undefined. 0 is accepted, 1.5 is refused by the floor test.
        if (!ParseNumber(args[0], n) || n < 0 || n > INT_MAX || n != std::floor(n))
            return error = "frames " + args[0] + ": not a whole number from 0 to " + std::to_string(INT_MAX), false;
        world.RunFrames(int(n));
        return true;
    }
    if (command == "wait") {
        double s = 0;
        if (!need(1, "wait SECONDS")) return false;
        // The limit is 366 * 86400 = 31622400 seconds, which also fits the int used in the
        // message.
        if (!ParseNumber(args[0], s) || s < 0 || s > kMaxWaitSeconds)
            return error = "wait " + args[0] + ": not a number of seconds from 0 to " +
                           std::to_string(int(kMaxWaitSeconds)), false;
        world.RunFor(s);
        return true;
    }
    if (command == "click") {
        if (!need(1, "click PATH")) return false;
        if (!vk::UiQuery::Click(args[0])) return error = "click " + args[0] + ": " + vk::UiQuery::lastError(), false;
        world.RunFrame();
        return true;
    }
    if (command == "type") {
        if (!need(2, "type PATH TEXT")) return false;
        // Focus the field, erase what it holds (what End and Backspaces would leave, in one edit: a key a
        // character costs the square of a long text), then type.
        if (!vk::UiQuery::Type(args[0], "", false))
            return error = "type " + args[0] + ": " + vk::UiQuery::lastError(), false;
        vk::EventSystem& events = vk::EventSystem::current();
        // A read-only field keeps its text, and an empty one is not edited, so it gets no needless
        // change.
        if (auto* field = FindField(args[0]); field && !field->readOnly && !field->text().empty()) field->SetText("");
        // No path is given here: the text goes through the event system, so the focusing step
        // above has to come first.
        events.SubmitText(args[1]);
        world.RunFrame();
        return true;
    }
    if (command == "key") {
        if (!need(1, "key NAME")) return false;
        vk::KeyCode key = vk::KeyCodeFromName(args[0]);
        if (key == vk::KeyCode::None) return error = "unknown key " + args[0], false;
        vk::Input::Scripted().KeyTap(key);
        world.RunFrames(2);
        return true;
    }
    if (command == "hold") {
        double s = 0;
        if (!need(2, "hold KEY SECONDS")) return false;
        if (!ParseNumber(args[1], s) || s < 0 || s > kMaxWaitSeconds)
            return error = "hold " + args[1] + ": not a number of seconds from 0 to " +
                           std::to_string(int(kMaxWaitSeconds)), false;
        // Every argument is checked before KeyDown; a return between KeyDown and KeyUp would leave
        // the key held for the rest of the script.
        const vk::KeyCode key = vk::KeyCodeFromName(args[0]);
        if (key == vk::KeyCode::None) return error = "unknown key " + args[0], false;
        vk::Input::Scripted().KeyDown(key);
        world.RunFor(s);
        vk::Input::Scripted().KeyUp(key);
        // The release needs a frame of its own before the next line runs.
        world.RunFrame();
        return true;
    }
    if (command == "slide") {
        double value = 0;
        if (!need(2, "slide PATH VALUE") || !ParseNumber(args[1], value)) return error = "usage: slide PATH VALUE", false;
        if (!vk::UiQuery::SetSlider(args[0], float(value)))
            return error = "slide " + args[0] + ": " + vk::UiQuery::lastError(), false;
        world.RunFrame();
        return true;
    }
    if (command == "press" || command == "release") {
        if (!need(1, command == "press" ? "press PATH" : "release PATH")) return false;
        return PressOrRelease(command == "press", args[0], error);
    }
    if (command == "touch") {
        double x = 0, y = 0;
        if (!need(2, "touch X Y") || !ParseNumber(args[0], x) || !ParseNumber(args[1], y))
            return error = "usage: touch X Y", false;
        vk::Input::Scripted().Tap(0, vk::Vector2(float(x), float(y)));
        world.RunFrames(2);
        return true;
    }
    if (command == "drag") {
        double v[5] = {};
        bool ok = need(5, "drag X1 Y1 X2 Y2 SECONDS");
        // `ok` guards the index: with a wrong number of arguments none is read, and the first bad
        // number ends the loop.
        for (int i = 0; ok && i < 5; ++i) ok = ParseNumber(args[static_cast<size_t>(i)], v[i]);
        // 0 seconds is allowed, since Drag makes at least one step.
        if (!ok || v[4] < 0) return error = "usage: drag X1 Y1 X2 Y2 SECONDS", false;
        scripted_gestures::Drag(world, vk::Vector2(float(v[0]), float(v[1])), vk::Vector2(float(v[2]), float(v[3])), v[4]);
        return true;
    }
    if (command == "pinch") {
        double change = 0, seconds = 0;
        // Only the time must not be negative; a negative pixel count moves the fingers together.
        if (!need(2, "pinch PIXELS SECONDS") || !ParseNumber(args[0], change) || !ParseNumber(args[1], seconds) ||
            seconds < 0)
            return error = "usage: pinch PIXELS SECONDS", false;
        scripted_gestures::Pinch(world, float(change), seconds);
        return true;
    }
    if (command == "screenshot") {
        if (!need(1, "screenshot FILE")) return false;
        // Counts as passed, so one script can run both with and without a window.
        if (headless_) {
            vk::Log::Info("screenshot " + args[0] + " skipped: nothing is drawn headless");
            return true;
        }
        if (!vk::Screenshot::Capture(args[0])) return error = "screenshot " + args[0] + " failed", false;
        return true;
    }
    if (command == "dump") {
        if (args.size() == 2 && args[0] == "save") return WriteFile(args[1], CurrentSaveText() + "\n", error);
        if (args.size() == 3 && args[0] == "state") {
            auto found = FindObjects(args[1]);
            if (found.empty()) return error = "dump state: nothing named " + args[1], false;
            // Several matches are an error listing their paths, as picking one would make the dump
            // depend on search order.
            if (found.size() > 1)
                return error = "dump state: " + args[1] + " names several objects (" + vk::UiQuery::PathsOf(found) + ")",
                       false;
            return WriteFile(args[2], vk::Json::Dump(StateDump::Describe(*found[0]), 4) + "\n", error);
        }
        error = "usage: dump save FILE | dump state PATH FILE";
        return false;
    }
    if (command == "expect") {
        if (!need(2, "expect PATH TEXT|visible|hidden")) return false;
        const std::string& path = args[0];
        // The object must exist even for `hidden`; a mistyped path fails here and does not pass as
        // hidden.
        if (!vk::UiQuery::Find(path)) return error = "expect: " + path + ": " + vk::UiQuery::lastError(), false;
        // These two words always ask about visibility, quoted or not, and are not compared with
        // the widget's text.
        if (args[1] == "visible" || args[1] == "hidden") {
            const bool visible = vk::UiQuery::IsVisible(path);
            if (visible != (args[1] == "visible"))
                return error = "expected " + path + " " + args[1] + ", it is " + (visible ? "visible" : "hidden"), false;
            return true;
        }
        const std::string text = vk::UiQuery::ReadText(path);
        if (text != args[1]) return error = "expected " + path + " to read \"" + args[1] + "\", it reads \"" + text + "\"", false;
        return true;
    }
    if (command == "expect-log") {
        if (!need(1, "expect-log MESSAGE")) return false;
        // Compares whole messages, not parts of them. A match is not used up, so the same check
        // can pass again later.
        for (const std::string& m : logged_)
            if (m == args[0]) return true;
        error = "nothing logged as \"" + args[0] + "\"";
        return false;
    }
    error = "unknown command " + command;
    return false;
}

bool ScenarioRunner::PressOrRelease(bool press, const std::string& path, std::string& error) {
    vk::World& world = vk::World::Get();
    if (!press) {
        // Keyed by the path as the script wrote it, so release must spell it as press did. The
        // widget is not looked up again, and a finger can be lifted after its widget has gone or
        // been hidden.
        auto held = held_.find(path);
        if (held == held_.end()) return error = "release " + path + ": it is not pressed", false;
        vk::Input::Scripted().TouchEnd(held->second);
        held_.erase(held);
        world.RunFrame();
        return true;
    }
    // A second press would overwrite the stored finger number, and the first finger could then no
    // longer be lifted.
    if (held_.count(path)) return error = "press " + path + ": it is already pressed", false;
    vk::GameObject* go = vk::UiQuery::Find(path);
    if (!go) return error = "press " + path + ": " + vk::UiQuery::lastError(), false;
    if (!vk::UiQuery::IsVisible(go)) return error = "press " + path + ": it is hidden", false;
    auto* rect = go->GetComponent<vk::RectTransform>();
    if (!rect) return error = "press " + path + ": not a widget", false;
    // Each held widget keeps a finger of its own, so pads can be held together; they start at 1, clear of the
    // finger that `touch` and the emulated mouse use.
    int finger = 1;
    // Takes the lowest free number: with 1 and 3 held, the next press gets 2.
    while (std::any_of(held_.begin(), held_.end(), [finger](const auto& entry) { return entry.second == finger; }))
        ++finger;
    // The centre is read once; the finger stays at that point even if the widget moves while held.
    vk::Input::Scripted().TouchBegin(finger, rect->screenCenter());
    held_[path] = finger;
    world.RunFrame();
    return true;
}

int RunScenario(const std::string& path, bool headless) {
    auto text = vk::Files::ReadAllText(path);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the script\n", path.c_str());
        return 2;
    }
    ScenarioRunner runner(headless);
    // A script that quits early still has `ok` set, so it returns 0 like one played to its end.
    ScenarioResult r = runner.Run(*text);
    if (!r.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), r.line, r.message.c_str());
        return 1;
    }
    return 0;
}

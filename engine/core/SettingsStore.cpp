// The settings store's values in memory and their JSON file, one section per value type.
#include "engine/core/SettingsStore.h"
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace vk {
namespace {
using Json = nlohmann::ordered_json;
using Value = std::variant<int, float, std::string>;

// Keeps one process-wide map from key to a variant value and mirrors it to a JSON file. The value
// accessors take the same mutex and load the file on first use, after which reads and changes
// touch memory alone. Saving splits the map by held type into three sections, and loading merges
// them back. Keys share one space across the types, so a key holds one value of one type at a
// time.
constexpr const char* kFileName = "settings.json";

std::mutex gMutex;
bool gLoaded = false;
// The transparent comparator lets find take a string_view without building a std::string for each
// lookup.
std::map<std::string, Value, std::less<>> gValues;

// JSON has no infinities or NaN; they are written as strings in the float section.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // A double holds every float exactly, so the cast back on load gives the same value.
    return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float& out) {
    // Integer tokens count as numbers too, so a hand-written 3 loads as 3.0f. The output is
    // written only when the result is true.
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") out = std::nanf("");
        else if (s == "Infinity") out = INFINITY;
        else if (s == "-Infinity") out = -INFINITY;
        else return false;
        return true;
    }
    return false;
}

// The caller must hold gMutex. The mutex is not recursive, so locking it again in here would
// deadlock.
void LoadLocked() {
    if (gLoaded) return;
    // Set before the file is read, so a missing or malformed file is tried once and not on each
    // access.
    gLoaded = true;
    gValues.clear();
    auto text = Files::ReadAllText(Files::PathIn(kFileName));
    if (!text) return;
    Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        Log::Warning("Settings file is not valid; starting with no settings");
        return;
    }
    // A value of the wrong kind in a section is skipped alone, so one bad edit keeps the rest.
    if (auto it = doc.find("int"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_number_integer()) {
                const auto n = v.get<long long>();
                // A whole number that does not fit an int is dropped rather than wrapped:
                // 3000000000 is skipped and the key reads as its default.
                if (n >= INT32_MIN && n <= INT32_MAX) gValues[k] = static_cast<int>(n);
            }
    if (auto it = doc.find("float"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items()) {
            float f;
            if (FloatFromJson(v, f)) gValues[k] = f;
        }
    // Sections are read in the order int, float, string, so a key present in more than one ends up
    // with the last value read.
    if (auto it = doc.find("string"); it != doc.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_string()) gValues[k] = v.get<std::string>();
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    std::lock_guard lock(gMutex);
    LoadLocked();
    auto it = gValues.find(key);
    if (it == gValues.end()) return defaultValue;
    // get_if gives null when the variant holds another type, so a stored int 5 read as a float
    // returns the default, not 5.0f.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    std::lock_guard lock(gMutex);
    // The load has to come before the change: loading clears the map, so a later load would
    // discard the new value.
    LoadLocked();
    auto it = gValues.find(key);
    if (it == gValues.end()) gValues.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}
}  // namespace

int SettingsStore::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float SettingsStore::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) {
    std::lock_guard lock(gMutex);
    LoadLocked();
    return gValues.find(key) != gValues.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(gMutex);
    LoadLocked();
    if (auto it = gValues.find(key); it != gValues.end()) gValues.erase(it);
}

void SettingsStore::DeleteAll() {
    std::lock_guard lock(gMutex);
    gLoaded = true;  // nothing on disk can matter any more
    gValues.clear();
}

bool SettingsStore::Save() {
    std::string text;
    {
        // The lock covers only the building of the text. The disk write happens after it is
        // released, so other threads need not wait for it.
        std::lock_guard lock(gMutex);
        LoadLocked();
        Json ints = Json::object(), floats = Json::object(), strings = Json::object();
        for (auto& [k, v] : gValues) {
            // Each value goes to the section of the type it holds, which is how the type survives
            // a save and a load.
            if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
            else if (auto* f = std::get_if<float>(&v)) floats[k] = FloatToJson(*f);
            else strings[k] = std::get<std::string>(v);
        }
        Json doc = Json::object();
        doc["int"] = std::move(ints);
        doc["float"] = std::move(floats);
        doc["string"] = std::move(strings);
        // Replacement of invalid UTF-8 keeps a stray byte in a string from making the file unwritable.
        text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    const std::string path = FilePath();
    if (path.empty() || !Files::WriteAllText(path, text)) {
        Log::Error("Failed to save settings");
        return false;
    }
    return true;
}

std::string SettingsStore::FilePath() { return Files::PathIn(kFileName); }

void SettingsStore::ReloadForTest() {
    std::lock_guard lock(gMutex);
    gLoaded = false;
    gValues.clear();
}

}  // namespace vk

// The localisation table: lazy loading from the content folder, lookups, and texts that follow it.
#include "engine/ui/Localization.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

#ifndef VORNAK_CONTENT_DIR
// Keeps one table of strings for the current language, shared through a function-local static, and
// pushes its changes to the texts that show them. The first lookup loads the language's JSON file;
// loads and edits then raise `changed`. LocalizedText subscribes in Awake, looks its entry up
// again at each event, and unsubscribes in OnDestroy.
#define VORNAK_CONTENT_DIR "content"
#endif

namespace vk {

namespace {

struct Table {
    std::map<std::string, std::string, std::less<>> entries;
    std::string language = "en";
    bool loaded = false;
    Event<> changed;
};

Table& T() {
    static Table t;
    return t;
}

bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

void EnsureLoaded() {
    Table& t = T();
    if (t.loaded) return;
    // Set before the load, so a missing file is tried and logged once instead of on every lookup,
    // and a listener that calls Get while LoadFile raises `changed` does not start a second load.
    t.loaded = true;
    const std::string path = Localization::ContentFolder() + "/strings/" + t.language + ".json";
    if (!Localization::LoadFile(path)) Log::Warning("Localisation table not found: " + path);
}

}  // namespace

std::string Localization::ContentFolder() {
    if (const char* env = std::getenv("VORNAK_CONTENT_DIR"); env && *env && IsDir(env)) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/game/bin/app this tries /opt/game/bin/content, then /opt/game/content; a folder
        // counts only if it holds "strings".
        for (const auto& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"})
            if (IsDir(candidate / "strings")) return candidate.string();
    }
    return VORNAK_CONTENT_DIR;
}

bool Localization::LoadFile(const std::string& path) {
    const auto text = Files::ReadAllText(path);
    if (!text) return false;
    // With exceptions off, malformed text gives a discarded value, caught below before the old
    // entries are cleared.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Localisation table is not a JSON object: " + path);
        return false;
    }
    Table& t = T();
    t.entries.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) t.entries[it.key()] = it.value().get<std::string>();
    t.loaded = true;
    t.changed.Invoke();
    return true;
}

bool Localization::SetLanguage(const std::string& language) {
    const std::string path = ContentFolder() + "/strings/" + language + ".json";
    if (!LoadFile(path)) return false;
    T().language = language;
    return true;
}

const std::string& Localization::language() { return T().language; }

std::string Localization::Get(const std::string& key) {
    EnsureLoaded();
    auto it = T().entries.find(key);
    return it == T().entries.end() ? key : it->second;
}

bool Localization::Has(const std::string& key) {
    EnsureLoaded();
    return T().entries.count(key) != 0;
}

void Localization::Set(const std::string& key, const std::string& text) {
    // Loading first matters: a later lazy load would clear the table and lose this entry.
    EnsureLoaded();
    T().entries[key] = text;
    T().changed.Invoke();
}

void Localization::Clear() {
    T().entries.clear();
    // Counts as loaded, so the next Get returns the key itself instead of reading the file again.
    T().loaded = true;
    T().changed.Invoke();
}

Event<>& Localization::changed() { return T().changed; }

void LocalizedText::SetKey(const std::string& k) {
    key = k;
    Refresh();
}

void LocalizedText::Refresh() {
    if (key.empty()) return;
    if (Text* t = GetComponent<Text>()) t->text = Localization::Get(key);
}

void LocalizedText::Awake() {
    token_ = Localization::changed().Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::OnDestroy() {
    // The subscribed lambda holds `this`, so it must not outlive the component.
    if (token_) Localization::changed().Unsubscribe(token_);
    token_ = 0;
}

}  // namespace vk

// Catalogue lookups, and the manager that keeps extraContent.json in step with the authored catalogue.
#include "src/persistence/ExtraContent.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/persistence/PlayerNotices.h"
#include "src/persistence/SaveJson.h"

namespace {
template <class List>
auto FindByName(List& list, const std::string& name) -> decltype(&list.front()) {
    for (auto& item : list)
        if (item.name == name) return &item;
    return nullptr;
}
void MergeUnlocks(const std::vector<ExtraContentItem>& read, std::vector<ExtraContentItem>& live) {
    // By position: a renamed entry keeps the flag of the entry that stood in its place.
    for (size_t i = 0; i < read.size() && i < live.size(); ++i) live[i].unlocked = read[i].unlocked;
}
}  // namespace

ExtraContentItem* ExtraContent::GetExterior(const std::string& name) { return FindByName(exteriors, name); }
ExtraContentItem* ExtraContent::GetInterior(const std::string& name) { return FindByName(interiors, name); }
const ExtraContentItem* ExtraContent::GetExterior(const std::string& name) const { return FindByName(exteriors, name); }
const ExtraContentItem* ExtraContent::GetInterior(const std::string& name) const { return FindByName(interiors, name); }

void ExtraContentManager::Awake() {
    ClaimInstance();
    vk::DontDestroyOnLoad(gameObject());
    // What GetConfig returns is the live catalogue, so right after creation the two are one record;
    // later reads (the loader, unlocks) keep the file's own record.
    GetConfig();
    readExtraContent = extraContent;
}

ExtraContent& ExtraContentManager::GetConfig() {
    if (!extraContent) extraContent = std::make_shared<ExtraContent>();
    if (!ExistsConfig()) {
        CreateNewFile();
        readExtraContent = extraContent;
        return *extraContent;
    }
    auto text = vk::Files::ReadAllText(GetConfigPath());
    std::optional<ExtraContent> read = text ? ExtraContentFromJson(*text) : std::nullopt;
    if (!read) {
        // An unreadable file is replaced by the catalogue with its authored lock states, once a copy of
        // it is kept.
        vk::Log::Error("Failed to read extra content");
        const std::optional<std::string> copy = KeepCopyOf(GetConfigPath());
        PlayerNotices::Post("The list of unlocked exteriors and interiors could not be read, so the standard "
                            "list is used." + (copy ? " The old list is kept in " + *copy + "." : std::string()));
        readExtraContent = extraContent;
    } else {
        readExtraContent = std::make_shared<ExtraContent>(std::move(*read));
        MergeUnlocks(readExtraContent->interiors, extraContent->interiors);
        MergeUnlocks(readExtraContent->exteriors, extraContent->exteriors);
    }
    WriteConfig();
    return *extraContent;
}

bool ExtraContentManager::ExistsConfig() const { return vk::Files::Exists(GetConfigPath()); }

std::string ExtraContentManager::GetConfigPath() const { return vk::Files::DataFolder() + "/" + kFileName; }

void ExtraContentManager::CreateNewFile() { WriteConfig(); }

void ExtraContentManager::WriteConfig() {
    if (!extraContent) return;
    writes_.Write(GetConfigPath(), ExtraContentToJson(*extraContent));
}

void ExtraContentManager::DescribeState(vk::JsonValue& out) const {
    auto list = [](const std::vector<ExtraContentItem>& items) {
        vk::JsonValue a = vk::JsonValue::MakeArray();
        for (const auto& i : items) {
            vk::JsonValue e = vk::JsonValue::MakeObject();
            e.Set("name", i.name);
            e.Set("unlocked", i.unlocked);
            e.Set("prefab", i.prefab.name);
            e.Set("valentineAsset", i.valentineAsset);
            a.Push(std::move(e));
        }
        return a;
    };
    out.Set("exteriors", extraContent ? list(extraContent->exteriors) : vk::JsonValue());
    out.Set("interiors", extraContent ? list(extraContent->interiors) : vk::JsonValue());
    out.Set("readFromFile", readExtraContent && readExtraContent != extraContent);
}

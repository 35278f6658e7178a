// The catalogue of exterior shells and interiors, and the manager that merges the stored unlock flags into it.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Singleton.h"
#include "engine/core/Templates.h"
#include "src/persistence/SaveSafety.h"
#include "src/scripting/StateDump.h"

struct ExtraContentItem {
    // The key of the save's "exteriorName" and "interiorName".
    std::string name;
    bool unlocked = true;
    // The template of the shell or interior.
    vk::AssetReference prefab;
    // Its unlocking advertisement is of the second kind.
    bool valentineAsset = false;

    bool operator==(const ExtraContentItem&) const = default;
};

struct ExtraContent {
    std::vector<ExtraContentItem> exteriors;
    std::vector<ExtraContentItem> interiors;

    // Exact, case-sensitive lookups; nullptr when the name is not listed.
    ExtraContentItem* GetExterior(const std::string& name);
    ExtraContentItem* GetInterior(const std::string& name);
    const ExtraContentItem* GetExterior(const std::string& name) const;
    const ExtraContentItem* GetInterior(const std::string& name) const;

    bool operator==(const ExtraContent&) const = default;
};

class ExtraContentManager : public vk::Component, public vk::Singleton<ExtraContentManager>, public IDescribeState {
public:
    static constexpr const char* kFileName = "extraContent.json";

    // The authored catalogue, in its fixed order; the live one that unlock flags are merged into and
    // that the file mirrors.
    std::shared_ptr<ExtraContent> extraContent = std::make_shared<ExtraContent>();
    // The record as last read from the file by GetConfig, or the live catalogue itself when there was no
    // file and right after the manager is created.
    std::shared_ptr<ExtraContent> readExtraContent;

    void Awake() override;
    bool wantsFrameCallbacks() const override { return false; }

    // Reads the file (creating it when absent), copies its unlock flags by position into the live
    // catalogue, writes the live catalogue back and returns it.
    ExtraContent& GetConfig();
    bool ExistsConfig() const;
    std::string GetConfigPath() const;
    void CreateNewFile();
    void WriteConfig();

    void DescribeState(vk::JsonValue& out) const override;

private:
    WatchedWrite writes_{"the unlocked exteriors and interiors"};
};

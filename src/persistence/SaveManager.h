// The save manager: creates, reads, writes, deletes and exports the save file, and holds the star catalogue.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Singleton.h"
#include "src/persistence/SaveSafety.h"
#include "src/persistence/VORNAKConfig.h"
#include "src/scripting/StateDump.h"

class AstroBodyData;
class StarData;

class SaveManager : public vk::Component, public vk::Singleton<SaveManager>, public IDescribeState {
public:
    static constexpr const char* kFileName = "player_vornak.json";

    // Authored: the stars with their planets (childs) and the planets' moons.
    std::vector<StarData*> starsList;
    // Authored: the planet of the default place.
    AstroBodyData* defaultPlanet = nullptr;
    // Remembered each time the path is computed.
    std::string savePath;

    void Awake() override;
    // Out of the title screen, notices of failed saves go to the alert window.
    void Update() override;

    void CreateNewVORNAK(const std::string& name);
    // Nothing when there is no file ("No config file found") or it does not read as a record
    // ("Failed to read VORNAK config"); otherwise the record, kept as the current one. A file that does
    // not read is first kept as a dated copy, and the player is told where it is.
    std::optional<VORNAKConfig> ReadConfig();
    // False when the file could not be written; the player hears of it the first time, and again when
    // writing works once more.
    bool WriteConfig(const VORNAKConfig& config);
    // Keeps the file as it stands now as a dated copy, before a ship that can't be played is replaced;
    // the copy's path, or nothing.
    std::optional<std::string> KeepCopyOfConfig();
    void DeleteConfig();
    void ExportConfig();
    std::string GetConfigPath();

    SpaceTimeLocation DefaultSpaceTimeLocation() const;
    StarData* FindStarByName(const std::string& starName) const;
    AstroBodyData* FindWorldByNameInStarDataChilds(const std::string& planetName, const StarData* star) const;

    // The 16 bytes of the MD5 digest of the text's bytes, as 32 upper-case hexadecimal digits.
    static std::string CreateMD5(const std::string& input);

    // The record most recently read or created.
    const std::optional<VORNAKConfig>& current() const { return config_; }

    void DescribeState(vk::JsonValue& out) const override;

private:
    std::optional<VORNAKConfig> config_;
    WatchedWrite writes_{"your ship"};
};

// Save file operations, the default place, and the star lookups behind saved places.
#include "src/persistence/SaveManager.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/platform/Clipboard.h"
#include "src/persistence/PlayerNotices.h"
#include "src/persistence/Preloader.h"
#include "src/persistence/SaveJson.h"
#include "src/universe/StarData.h"
#include "src/universe/AstroCatalogue.h"

// The object outlives scene changes, so the current record and the failure state of the writer
// carry over from one scene to the next.
void SaveManager::Awake() {
    ClaimInstance();
    vk::DontDestroyOnLoad(gameObject());
}

void SaveManager::Update() {
    // While a Preloader exists the notices stay pending; they are checked again each frame and
    // shown once it is gone.
    if (PlayerNotices::AnyPending() && !Preloader::Instance()) PlayerNotices::ShowInAlertWindow();
}

void SaveManager::CreateNewVORNAK(const std::string& name) {
    VORNAKConfig config;
    config.name = name;
    // The tick count in front of the name gives two ships of the same name different identifiers
    // when they are created at different ticks.
    config.uniqueID = CreateMD5(std::to_string(vk::DateTime::Now().Ticks()) + name);
    config.mainPellux = 50000;
    config.emergencyPellux = 10000;
    config.Present = DefaultSpaceTimeLocation();
    // Present must be set first: Future and Past start as independent copies of it, so changing
    // one later does not move the others.
    config.Future = SpaceTimeLocation(*config.Present);
    config.Past = SpaceTimeLocation(*config.Present);
    config.camouflageCircuitMode = VORNAKConfig::CamouflageCircuitMode::Factory;
    // The record becomes the current one before the write, and stays so even if the write fails.
    config_ = config;
    WriteConfig(config);
}

std::optional<VORNAKConfig> SaveManager::ReadConfig() {
    const std::string path = GetConfigPath();
    if (!vk::Files::Exists(path)) {
        vk::Log::Info("No config file found");
        return std::nullopt;
    }
    auto text = vk::Files::ReadAllText(path);
    // An unreadable file and text that is no record are handled alike from here on.
    std::optional<VORNAKConfig> config = text ? ConfigFromJson(*text) : std::nullopt;
    if (!config) {
        vk::Log::Error("Failed to read VORNAK config");
        // The copy is made now because CreateNewVORNAK writes to this same path. Loading the same
        // broken file again yields the existing copy, as KeepCopyOf compares bytes. A file whose
        // bytes can't be read is moved away instead, so the next call finds no file.
        const std::optional<std::string> copy = KeepCopyOfConfig();
        PlayerNotices::Post(copy ? "Your ship's save could not be read. It is kept as it was, in " + *copy +
                                       "; a new ship will not touch that copy."
                                 : "Your ship's save could not be read, and no copy of it could be made: "
                                   "creating a new ship would replace it.");
        return std::nullopt;
    }
    // Set only on success: after a failed read, current() still returns the earlier record, if
    // there was one.
    config_ = config;
    return config;
}

// All writes go through the one WatchedWrite, which remembers whether the last attempt failed.
bool SaveManager::WriteConfig(const VORNAKConfig& config) { return writes_.Write(GetConfigPath(), ConfigToJson(config)); }

std::optional<std::string> SaveManager::KeepCopyOfConfig() { return KeepCopyOf(GetConfigPath()); }

void SaveManager::DeleteConfig() {
    const std::string path = GetConfigPath();
    if (vk::Files::Exists(path)) vk::Files::Delete(path);
}

void SaveManager::ExportConfig() {
    // Exports the text on disk as it stands, without parsing it, so changes not yet written are
    // not included.
    auto text = vk::Files::ReadAllText(GetConfigPath());
    if (!text) {
        vk::Log::Info("No config file found");
        return;
    }
    vk::Clipboard::Set(*text);
}

std::string SaveManager::GetConfigPath() {
    // Computed afresh on each call, so it follows the data folder if that is set later. `savePath`
    // stays empty until the first call.
    savePath = vk::Files::DataFolder() + "/" + kFileName;
    return savePath;
}

SpaceTimeLocation SaveManager::DefaultSpaceTimeLocation() const {
    // The coordinates are authored in single precision; the file holds their widened values.
    const float latitude = 36.72016f;
    const float longitude = -4.42034f;
    const float altitude = 400000.0f;
    // This constructor takes no date, so the place is in real time.
    return SpaceTimeLocation(defaultPlanet, latitude, longitude, altitude, 0, 0, 0, "Space");
}

StarData* SaveManager::FindStarByName(const std::string& starName) const {
    // Matches name() exactly, case included. Null entries are skipped, and the first of several
    // equal names wins.
    for (StarData* s : starsList)
        if (s && s->name() == starName) return s;
    return nullptr;
}

AstroBodyData* SaveManager::FindWorldByNameInStarDataChilds(const std::string& planetName,
                                                            const StarData* star) const {
    return AstroCatalogue::FindWorldByNameInStarDataChilds(planetName, star);
}

std::string SaveManager::CreateMD5(const std::string& input) {
    // ASCII bytes: every character outside ASCII (one UTF-8 sequence) becomes '?'.
    std::string ascii;
    ascii.reserve(input.size());
    // UTF-8 continuation bytes match neither branch and are dropped, so a character gives one '?'
    // from its lead byte: "é" is C3 A9, where C3 adds '?' and A9 adds nothing. Names that differ
    // only in such characters therefore hash alike.
    for (unsigned char ch : input) {
        if (ch < 0x80) ascii.push_back(static_cast<char>(ch));
        else if ((ch & 0xC0) != 0x80) ascii.push_back('?');
    }
    return vk::Md5Hex(ascii);
}

void SaveManager::DescribeState(vk::JsonValue& out) const {
    out.Set("savePath", savePath);
    // Without a current record this is null, which keeps it apart from a ship with an empty name.
    out.Set("current", config_ ? vk::JsonValue(config_->name) : vk::JsonValue());
    vk::JsonValue stars = vk::JsonValue::MakeArray();
    for (const StarData* s : starsList)
        if (s) stars.Push(s->astroName);
    out.Set("starsList", std::move(stars));
    out.Set("defaultPlanet", defaultPlanet ? vk::JsonValue(defaultPlanet->astroName) : vk::JsonValue());
}

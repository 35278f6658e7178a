// Which file maps which body, searched in the installed map folders, read once and kept for the run.
#include "content/universe/PlanetMaps.h"

#include <filesystem>
#include <map>

#include "content/universe/BodyTextures.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace universe_content {

namespace {

struct MapFiles {
    const char* body;
    const char* day;
    const char* night = nullptr;
    const char* clouds = nullptr;
};

// Every map is equirectangular, 180 degrees west at the left edge, north at the top.
const MapFiles kFiles[] = {
    {"Earth", "earth.jpg", "night.jpg", "earthcld.jpg"},
    {"Mercury", "mercury.jpg"}, {"Venus", "venus.jpg"}, {"Moon", "moon.jpg"}, {"Mars", "mars.jpg"},
    {"Phobos", "phobos.jpg"}, {"Deimos", "deimos.jpg"}, {"Jupiter", "jupiter.jpg"}, {"Io", "io.jpg"},
    {"Europa", "europa.jpg"}, {"Ganymede", "ganymede.jpg"}, {"Callisto", "callisto.jpg"},
    {"Saturn", "saturn.jpg"}, {"Tethys", "tethys.jpg"}, {"Dione", "dione.jpg"}, {"Rhea", "rhea.jpg"},
    {"Titan", "titan.jpg"}, {"Uranus", "uranus.jpg"}, {"Neptune", "neptune.jpg"}, {"Triton", "triton.jpg"},
    {"Pluto", "pluto.jpg"}, {"Charon", "charon.jpg"},
};

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders = {"/usr/share/xplanet/images", "/usr/share/openuniverse/textures"};
    return folders;
}

std::map<std::string, PlanetMaps>& Cache() {
    static std::map<std::string, PlanetMaps> cache;
    return cache;
}

// The first folder that holds the file wins; null (after one log line) when none has a readable one.
std::shared_ptr<vk::Texture2D> Read(const char* file) {
    std::string reason = "not in any map folder";
    std::string where;
    for (const std::string& folder : Folders()) {
        const std::string path = (std::filesystem::path(folder) / file).string();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        if (auto texture = vk::LoadImageFile(path, &reason)) return texture;
        where = path;
        break;
    }
    vk::Log::Warning("Planet map " + std::string(file) + " not used (" + reason +
                     (where.empty() ? "" : ": " + where) + "); a painted map stands in");
    return nullptr;
}

}  // namespace

const PlanetMaps& MapsOf(const std::string& bodyName) {
    auto found = Cache().find(bodyName);
    if (found != Cache().end()) return found->second;
    PlanetMaps maps;
    for (const MapFiles& f : kFiles) {
        if (bodyName != f.body) continue;
        maps.day = Read(f.day);
        if (f.night) maps.night = Read(f.night);
        if (f.clouds) maps.clouds = Read(f.clouds);
        // The lights and the clouds are soft enough for one mip level a sample: half the texel reads of
        // blending two, which a software renderer feels.
        for (auto* extra : {&maps.night, &maps.clouds})
            if (*extra) (*extra)->filterMode = vk::FilterMode::Bilinear;
        break;
    }
    maps.real = maps.day != nullptr;
    if (!maps.day) maps.day = SurfaceTexture(bodyName);
    return Cache().emplace(bodyName, std::move(maps)).first->second;
}

void SetMapFolders(std::vector<std::string> folders) {
    Folders() = std::move(folders);
    Cache().clear();
}

const std::vector<std::string>& MapFolders() { return Folders(); }

}  // namespace universe_content

// Gallery saving: PNG encoding through stb_image_write and an atomic write into the album folder.
#include "engine/platform/Gallery.h"
#include <stb/stb_image_write.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace vk {
namespace fs = std::filesystem;
namespace {
// Turns a block of RGBA pixels into a PNG file inside an album folder. SaveImage checks the
// buffer, cleans both names, resolves the root through RootFolder, encodes into memory and only
// then writes, so an encoding failure never reaches the target file. The two globals are the test
// switch that RootFolder reads first and the path stored after a successful write.
bool gUseDataFolder = false;
std::string gLastSaved;

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : ".";
}

// user-dirs.dirs holds shell lines such as XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesFromUserDirs() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME falls back to ~/.config. A missing file needs no check:
    // the first getline fails and the empty result sends RootFolder on to ~/Pictures.
    const fs::path file = (cfg && *cfg == '/' ? fs::path(cfg) : fs::path(Home()) / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        // With HOME=/home/me, "$HOME/Pictures" becomes "/home/me/Pictures". If HOME is unset the
        // result is "./Pictures", which the next line refuses because it isn't absolute.
        if (value.rfind("$HOME", 0) == 0) value.replace(0, 5, Home());
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

// The encoder may deliver one picture in several chunks, so each is appended; context is the png
// vector that SaveImage passes in.
void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool EndsWithPngNoCase(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for UTF-8 bytes, hence
    // the unsigned cast.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}
}  // namespace

std::string Gallery::SanitizeName(std::string_view name) {
    // Only whole "." and ".." can climb out once separators are gone.
    if (name.empty() || name == "." || name == "..") return std::string(1, '_');
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Replacement is byte for byte, so "a/b" becomes "a_b" and UTF-8 bytes from 0x80 up pass
        // unchanged.
        out.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c);
    }
    return out;
}

const char* Gallery::PermissionName(Permission p) { return p == Permission::Granted ? "Granted" : "Denied"; }

std::string Gallery::RootFolder() {
    if (gUseDataFolder || Files::DataFolderOverridden()) return (fs::path(Files::DataFolder()) / "gallery").string();
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
    if (std::string dirs = PicturesFromUserDirs(); !dirs.empty()) return dirs;
    return (fs::path(Home()) / "Pictures").string();
}

Gallery::Permission Gallery::SaveImage(const std::vector<std::uint8_t>& rgba, int w, int h, std::string_view album,
                                       std::string_view fileName) {
    // Widening before the multiplication avoids int overflow. A 2×2 picture needs 16 bytes; a
    // longer buffer is accepted and its tail ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::Error("Gallery: the image has no pixels or fewer than its size needs");
        return Permission::Denied;
    }
    std::string name = SanitizeName(fileName);
    if (!EndsWithPngNoCase(name)) name += ".png";
    const fs::path folder = fs::path(RootFolder()) / SanitizeName(album);
    if (!Files::CreateFolder(folder.string())) {
        Log::Error("Gallery: can't create " + folder.string());
        return Permission::Denied;
    }
    std::vector<std::uint8_t> png;
    // The stride of w * 4 means rows are tightly packed, with no padding between them.
    if (!stbi_write_png_to_func(AppendToVector, &png, w, h, 4, rgba.data(), w * 4) || png.empty()) {
        Log::Error("Gallery: PNG encoding failed");
        return Permission::Denied;
    }
    const std::string path = (folder / name).string();
    if (!Files::WriteAtomic(path, png)) return Permission::Denied;
    gLastSaved = path;
    return Permission::Granted;
}

void Gallery::UseDataFolderForTest(bool on) { gUseDataFolder = on; }
const std::string& Gallery::lastSavedPathForTest() { return gLastSaved; }

}  // namespace vk

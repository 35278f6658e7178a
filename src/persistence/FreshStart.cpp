// The list of the game's own files in its data folder, and the fresh start that removes only those.
#include "src/persistence/FreshStart.h"
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>
#include "src/persistence/ExtraContent.h"
#include "src/persistence/SaveManager.h"
#include "src/persistence/SaveSafety.h"

namespace fs = std::filesystem;

namespace {
// What the game writes into its data folder: the settings store's file, the privacy consent record and
// the gallery folder that screenshots go to when the folder was chosen on the command line.
const std::vector<std::string>& OwnFiles() {
    static const std::vector<std::string> files = {SaveManager::kFileName, ExtraContentManager::kFileName,
                                                   "settings.json", "privacy.txt"};
    return files;
}
constexpr std::string_view kGallery = "gallery";

// Our temporary files are "." + the target's name + ".tmp." + process + "." + counter.
bool IsTemporaryOf(std::string_view name, std::string_view file) {
    const std::string head = "." + std::string(file) + ".tmp.";
    return name.size() > head.size() && name.substr(0, head.size()) == head &&
           name.find_first_not_of("0123456789.", head.size()) == std::string_view::npos;
}

bool IsGameFile(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    if (name == kGallery) return entry.is_directory(ec) && !entry.is_symlink(ec);
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) return false;
    return std::any_of(OwnFiles().begin(), OwnFiles().end(), [&](const std::string& own) {
        return name == own || IsKeptCopyOf(name, own) || IsTemporaryOf(name, own);
    });
}
}  // namespace

bool EmptyGameDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    if (!fs::is_directory(folder, ec)) {
        error = folder + " is not a folder";
        return false;
    }
    std::vector<fs::path> ours;
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (IsGameFile(entry)) ours.push_back(entry.path());
        else others.push_back(entry.path().filename().string());
    }
    if (ec) {
        error = "cannot read " + folder + ": " + ec.message();
        return false;
    }
    if (!others.empty()) {
        std::sort(others.begin(), others.end());
        std::string listed;
        for (size_t i = 0; i < others.size() && i < 3; ++i) listed += (i ? ", " : "") + others[i];
        if (others.size() > 3) listed += " and " + std::to_string(others.size() - 3) + " more";
        error = folder + " holds files that are not the game's (" + listed + "); a fresh start empties only a "
                "folder of the game's own files";
        return false;
    }
    for (const fs::path& p : ours) {
        // A link in place of one of our files goes, not what it points at.
        fs::remove_all(p, ec);
        if (ec) {
            error = "cannot remove " + p.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

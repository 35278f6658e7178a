// A data folder of its own for a benchmark, so that no run reads or writes the player's save: made in the
// temporary directory, handed to the game, and removed with everything in it at the end of its scope.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Files.h"

class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::string path = (std::filesystem::temp_directory_path() / "vk-bench-XXXXXX").string();
        if (!mkdtemp(path.data())) return;
        path_ = path;
        vk::Files::SetDataFolder(path_);
    }
    ~ScratchDataFolder() {
        if (path_.empty()) return;
        vk::Files::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

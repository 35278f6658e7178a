// Fuzz target: any bytes as the settings store's file. Loading never fails, and saving what was loaded is
// stable: a second load and save writes the same file.
#include <stdlib.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
// One scratch folder for the whole run, removed when the process ends; in memory where the system has
// such a folder, as every input is written and flushed three times.
struct Scratch {
    std::string folder;
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        folder = (base / "vk-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        vk::Files::SetDataFolder(folder);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    vk::Log::SetEcho(false);
    const std::string path = vk::SettingsStore::FilePath();
    FUZZ_CHECK(vk::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)));
    vk::SettingsStore::ReloadForTest();
    for (const char* key : {"LocalRenderDistance", "musicVolume", "sfxVolume", "GrolmGameBestTime"})
        FUZZ_CHECK(std::isfinite(vk::SettingsStore::GetFloat(key, 1.0f)));
    vk::SettingsStore::GetInt("AstroHUD", 1);
    vk::SettingsStore::GetString("name");
    FUZZ_CHECK(vk::SettingsStore::Save());
    const auto first = vk::Files::ReadAllText(path);
    vk::SettingsStore::ReloadForTest();
    FUZZ_CHECK(vk::SettingsStore::Save());
    FUZZ_CHECK(vk::Files::ReadAllText(path) == first);
    return 0;
}

// The settings store: player preferences as typed int, float and string values by key, kept in one file.
#pragma once
#include <string>
#include <string_view>

namespace vk {

// Values keep the type they were set with: reading a key as another type gives the default, and
// setting a key with another type replaces it. The file is read on first use and written only by
// Save(), so changes made without saving are lost at exit.
struct SettingsStore {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes every value to the store's file, atomically; false (and an error logged) on failure.
    static bool Save();
    // settings.json in the data folder.
    static std::string FilePath();
    // Forgets unsaved values; the file is read again on next use (from the data folder current then).
    static void ReloadForTest();
};

}  // namespace vk

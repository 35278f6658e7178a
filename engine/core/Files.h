// The persistent data folder and whole-file reads and writes, written atomically so a crash never leaves half a file.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk {

struct Files {
    // The per-user folder for saves and preferences, created on first use, when the temporary files
    // of writes interrupted in a process that is gone are removed. In order of precedence:
    // $VORNAK_DATA_DIR, the folder given by SetDataFolder (the --data-dir option),
    // $XDG_DATA_HOME/vornak, ~/.local/share/vornak.
    static std::string DataFolder();
    // Empty clears the command-line choice.
    static void SetDataFolder(std::string path);
    // True when the folder comes from the environment variable or the command line rather than the
    // player's own default: tests and scripted runs, whose side effects must stay inside it.
    static bool DataFolderOverridden();

    // The path of a plain file name inside the data folder; empty (and an error logged) for a name
    // that is empty, holds a path separator or is "." or "..".
    static std::string PathIn(std::string_view name);

    static std::optional<std::string> ReadAllText(const std::string& path);
    static bool WriteAllText(const std::string& path, std::string_view text);
    // Writes a temporary file beside the target, flushes it to disk and renames it over the target.
    // On failure the previous file is untouched and the temporary file is gone. The new file keeps the
    // mode of the one it replaces; a symbolic link is written through to its target, and a file without
    // any write permission is not replaced.
    static bool WriteAtomic(const std::string& path, std::string_view bytes);
    static bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    // Why the calling thread's last atomic write failed ("No space left on device"); empty after one
    // that worked.
    static std::string LastWriteError();
    static bool Exists(const std::string& path);
    // True when a file was removed.
    static bool Delete(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path);

    // The next atomic write stops after half of its bytes and fails, as a full disk or a crash would.
    static void FailNextWriteForTest();
};

}  // namespace vk

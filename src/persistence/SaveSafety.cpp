// Dated copies of unusable files and the notices of failing and recovered writes.
#include "src/persistence/SaveSafety.h"
#include <cstdio>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/text/DateTime.h"
#include "src/persistence/PlayerNotices.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTag = ".kept-";

std::string Stem(std::string_view fileName) { return fs::path(std::string(fileName)).stem().string(); }
std::string Extension(std::string_view fileName) { return fs::path(std::string(fileName)).extension().string(); }

std::string DateStamp() {
    // The clock is read once, so all the parts of the stamp belong to the same moment.
    const vk::DateTime now = vk::DateTime::UtcNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buf;
}
}  // namespace

bool IsKeptCopyOf(std::string_view name, std::string_view fileName) {
    const std::string head = Stem(fileName) + std::string(kTag), tail = Extension(fileName);
    // The length is compared first and must be strictly greater, so head and tail can't overlap
    // and something must stand between them. For "player_vornak.json" the head has 19 characters
    // and the tail 5, so a name needs at least 25. What stands between is not checked to be a
    // date.
    return name.size() > head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

std::optional<std::string> KeepCopyOf(const std::string& path) {
    const fs::path original(path);
    std::error_code ec;
    // The error code overload makes a missing file an ordinary false instead of an exception.
    if (!fs::is_regular_file(original, ec)) return std::nullopt;
    const std::string fileName = original.filename().string();
    const std::optional<std::string> bytes = vk::Files::ReadAllText(path);
    // Without the bytes there is nothing to compare, so an unreadable file skips the search for an
    // equal copy.
    if (bytes) {
        for (const auto& entry : fs::directory_iterator(original.parent_path(), ec))
            if (IsKeptCopyOf(entry.path().filename().string(), fileName) &&
                vk::Files::ReadAllText(entry.path().string()) == bytes)
                return entry.path().string();
    }
    const std::string base = Stem(fileName) + std::string(kTag) + DateStamp();
    fs::path copy = original.parent_path() / (base + Extension(fileName));
    // Two copies within one second would share a name, so "-2", "-3" and so on are tried until one
    // is free. The status is taken without following links, so a dangling link also counts as
    // taken.
    for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n)
        copy = original.parent_path() / (base + "-" + std::to_string(n) + Extension(fileName));
    // Readable bytes are written out and the original stays; otherwise the original itself is
    // renamed.
    const bool kept = bytes ? vk::Files::WriteAtomic(copy.string(), *bytes)
                            : (fs::rename(original, copy, ec), !ec);
    if (!kept) {
        vk::Log::Error("Could not keep a copy of " + path);
        return std::nullopt;
    }
    vk::Log::Info("Kept a copy of " + path + " as " + copy.string());
    return copy.string();
}

bool WatchedWrite::Write(const std::string& path, std::string_view text) {
    const bool ok = vk::Files::WriteAtomic(path, text);
    // Notices are tied to a change of state, not to each attempt: fail, fail, succeed, succeed
    // posts one notice at the first failure and one at the first success.
    if (!ok && !failing_) {
        PlayerNotices::Post("Saving " + what_ + " failed (" + vk::Files::LastWriteError() +
                            "). What was saved before is kept; saving goes on being tried.");
    } else if (ok && failing_) {
        PlayerNotices::Post("Saving " + what_ + " works again.");
    }
    // Updated after the comparisons above, which need the result of the previous write.
    failing_ = !ok;
    return ok;
}

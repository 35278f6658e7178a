// Keeping a copy of a save or catalogue that can't be used, and telling the player when writing fails.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Copies the file beside itself as "<stem>.kept-YYYYMMDD-HHMMSS<extension>" (UTC) and returns the copy's
// path. A file that already has a copy with the same bytes is not copied again: that copy is returned.
// A file that can't be read is moved to the copy's name instead, so nothing overwrites it later. Nothing
// when there is no file or no copy could be made.
std::optional<std::string> KeepCopyOf(const std::string& path);

// True for the names KeepCopyOf gives to copies of `fileName`.
bool IsKeptCopyOf(std::string_view name, std::string_view fileName);

// Writes one file atomically, and posts a notice the first time writing it fails and again the first
// time it works after that; what was on disk stays as it was while writing fails.
class WatchedWrite {
public:
    // `what` names the file for the player, e.g. "your ship".
    explicit WatchedWrite(std::string what) : what_(std::move(what)) {}
    bool Write(const std::string& path, std::string_view text);
    bool failing() const { return failing_; }

private:
    std::string what_;
    bool failing_ = false;
};

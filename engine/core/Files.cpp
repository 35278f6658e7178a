// The data folder's resolution and the POSIX side of atomic file replacement.
#include "engine/core/Files.h"
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include "engine/core/Log.h"

namespace vk {
namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
std::string gCommandLineFolder;
std::string gEnsuredFolder;  // the last folder known to exist, so DataFolder() stays cheap
std::atomic<bool> gFailNextWrite{false};
std::atomic<unsigned> gTempCounter{0};
thread_local std::string tLastWriteError;

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string ResolveDataFolder() {
    if (std::string env = EnvOrEmpty("VORNAK_DATA_DIR"); !env.empty()) return env;
    {
        std::lock_guard lock(gMutex);
        if (!gCommandLineFolder.empty()) return gCommandLineFolder;
    }
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/')
        return (fs::path(xdg) / "vornak").string();
    return (fs::path(HomeFolder()) / ".local" / "share" / "vornak").string();
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already written, so it is not an error.
void SyncFolder(const fs::path& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Logs the whole story; the thread keeps the reason alone, for a sentence the player reads.
bool Fail(const std::string& message, const std::string& reason) {
    tLastWriteError = reason;
    Log::Error(message + ": " + reason);
    return false;
}

// A link is written through: its target is replaced, in the target's own folder, and the link stays.
fs::path FollowLinks(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        fs::path next = fs::read_symlink(target, ec);
        if (ec) return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// The name of our temporary files: "." + target name + ".tmp." + process id + "." + counter.
std::string TemporaryName(const std::string& base, long pid, unsigned counter) {
    return "." + base + ".tmp." + std::to_string(pid) + "." + std::to_string(counter);
}

// The process id inside one of our temporary names, or nothing for any other name.
std::optional<long> TemporaryOwner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    const size_t counterDot = name.rfind('.');
    if (counterDot == std::string::npos || counterDot + 1 == name.size() || counterDot == 0) return std::nullopt;
    const size_t pidDot = name.rfind('.', counterDot - 1);
    if (pidDot == std::string::npos || pidDot + 1 == counterDot) return std::nullopt;
    auto allDigits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return to - from <= 18;
    };
    if (!allDigits(counterDot + 1, name.size()) || !allDigits(pidDot + 1, counterDot)) return std::nullopt;
    constexpr std::string_view kTag = ".tmp";
    if (pidDot < kTag.size() + 2 || name.compare(pidDot - kTag.size(), kTag.size(), kTag) != 0) return std::nullopt;
    return std::stol(name.substr(pidDot + 1, counterDot - pidDot - 1));
}

bool WriteAtomicBytes(const std::string& path, const char* data, size_t size) {
    tLastWriteError.clear();
    if (path.empty()) return Fail("Can't write", "the file has no name");
    const fs::path target = FollowLinks(fs::path(path));
    const fs::path folder = target.parent_path();
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..") return Fail("Can't write " + path, "it names a folder");

    // The replacement keeps the mode of the file it replaces; a file with no write permission at all was
    // made read-only on purpose, and stays as it is (a rename would replace it regardless).
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && (old.st_mode & 0222) == 0) return Fail("Can't write " + path, "the file is read-only");

    // Same folder as the target, so the rename never crosses file systems.
    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / TemporaryName(base, ::getpid(), gTempCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail("Can't create a temporary file for " + path, std::strerror(errno));

    int err = 0;
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
    } else if (gFailNextWrite.exchange(false)) {
        WriteAll(fd, data, size / 2);
        err = EIO;
    } else if (!WriteAll(fd, data, size) || ::fsync(fd) != 0) {
        err = errno ? errno : EIO;
    }
    if (::close(fd) != 0 && err == 0) err = errno ? errno : EIO;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno ? errno : EIO;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Fail("Failed to write " + path, std::strerror(err));
    }
    SyncFolder(folder);
    return true;
}

// Temporary files of writes that a crash or a kill interrupted, whose process is gone.
void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::optional<long> owner = TemporaryOwner(entry.path().filename().string());
        if (!owner || !entry.is_regular_file(ec)) continue;
        const bool alive = *owner == ::getpid() || ::kill(static_cast<pid_t>(*owner), 0) == 0 || errno == EPERM;
        if (alive) continue;
        if (fs::remove(entry.path(), ec)) Log::Info("Removed an interrupted write: " + entry.path().string());
    }
}
}  // namespace

std::string Files::DataFolder() {
    std::string folder = ResolveDataFolder();
    {
        std::lock_guard lock(gMutex);
        if (folder == gEnsuredFolder) return folder;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) {
        RemoveStaleTemporaries(folder);
        std::lock_guard lock(gMutex);
        gEnsuredFolder = folder;
    } else {
        Log::Error("Can't create the data folder " + folder);
    }
    return folder;
}

void Files::SetDataFolder(std::string path) {
    std::lock_guard lock(gMutex);
    gCommandLineFolder = std::move(path);
}

bool Files::DataFolderOverridden() {
    if (!EnvOrEmpty("VORNAK_DATA_DIR").empty()) return true;
    std::lock_guard lock(gMutex);
    return !gCommandLineFolder.empty();
}

std::string Files::PathIn(std::string_view name) {
    const bool bad = name.empty() || name == "." || name == ".." ||
                     name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad) {
        Log::Error("Not a plain file name: \"" + std::string(name) + "\"");
        return {};
    }
    return (fs::path(DataFolder()) / fs::path(std::string(name))).string();
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

bool Files::WriteAllText(const std::string& path, std::string_view text) { return WriteAtomic(path, text); }

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    return WriteAtomicBytes(path, bytes.data(), bytes.size());
}

bool Files::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomicBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(fs::symlink_status(path, ec))) return false;
    return fs::remove(path, ec);
}

bool Files::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return false;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::string Files::LastWriteError() { return tLastWriteError; }

void Files::FailNextWriteForTest() { gFailNextWrite = true; }

}  // namespace vk

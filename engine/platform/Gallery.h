// The photo gallery: saves RGBA pictures as PNG files into an album of the user's pictures folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct Gallery {
    enum class Permission { Granted, Denied };

    // rgba holds w×h pixels of 4 bytes, top row first. The album and file names are reduced to plain
    // names, and ".png" is added when missing. Denied when the picture could not be stored.
    static Permission SaveImage(const std::vector<std::uint8_t>& rgba, int w, int h, std::string_view album,
                                std::string_view fileName);

    // The folder that holds the albums: <data folder>/gallery when the data folder is overridden
    // (tests and scripted runs) or the test switch is on; else $XDG_PICTURES_DIR (from the
    // environment or user-dirs.dirs), else ~/Pictures.
    static std::string RootFolder();
    static std::string SanitizeName(std::string_view name);
    static const char* PermissionName(Permission p);

    static void UseDataFolderForTest(bool on);
    // The path of the last picture written, empty before any.
    static const std::string& lastSavedPathForTest();
};

}  // namespace vk

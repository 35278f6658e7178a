// Opening web addresses through SDL, limited to http(s) so saved or authored text can't start programs.
#include "engine/platform/Browser.h"
#include <SDL.h>
#include <cctype>
#include <cstring>
#include "engine/core/Log.h"

namespace vk {
namespace {
// Checks that an address is http or https with a host, records it, and then hands it to SDL if a
// real video driver is running. Refused addresses are logged and never recorded.
std::vector<std::string> gOpened;
bool gLaunchEnabled = true;

// Only s is lowered, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool CanLaunch() {
    if (!gLaunchEnabled || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen and dummy drivers have no desktop, so nothing is launched under them.
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest[0] == '/') return false;  // no host
    // Spaces and control characters are refused anywhere in the address. The unsigned cast keeps
    // UTF-8 bytes above 0x7f from counting as negative and being refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Browser::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open a non-web address: " + std::string(url));
        return false;
    }
    // Recorded before the launch check so that runs without a browser can still inspect it. The
    // stored string also supplies the terminated text SDL needs, which a string_view doesn't
    // guarantee.
    gOpened.emplace_back(url);
    if (!CanLaunch()) {
        Log::Info("Open URL (no browser in this run): " + std::string(url));
        return true;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_OpenURL(gOpened.back().c_str()) != 0)
        Log::Warning(std::string("Failed to open URL: ") + SDL_GetError());
#else
    Log::Warning("Opening URLs needs SDL 2.0.14");
#endif
    return true;
}

const std::vector<std::string>& Browser::openedForTest() { return gOpened; }
void Browser::ClearForTest() { gOpened.clear(); }
void Browser::SetLaunchEnabled(bool enabled) { gLaunchEnabled = enabled; }

}  // namespace vk

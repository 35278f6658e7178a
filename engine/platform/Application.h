// The application as the platform sees it: quitting, the low-memory warning, the platform and frame rate.
#pragma once
#include <string>
#include <string_view>
#include "engine/core/Event.h"

namespace vk {

struct Application {
    // The platform's warning that memory runs short (SDL_APP_LOWMEMORY on phones).
    static Event<>& lowMemory();
    static void RaiseLowMemory();
    static void RaiseLowMemoryForTest() { RaiseLowMemory(); }

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuitForTest();

    // Desktop builds are not mobile, so touch-only panels and ads take their desktop paths.
    static bool isMobilePlatform();
    // The operating system's name as SDL gives it, for example "Linux".
    static std::string platformName();

    // Frames per second the loop aims for; -1 (the default) or any value <= 0 means unlimited.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The name screenshots and windows carry.
    static const std::string& productName();
    static void SetProductName(std::string_view name);
};

}  // namespace vk

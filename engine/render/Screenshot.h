// Screenshots: the cameras drawn again at a multiple of the window's resolution, read back or saved as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Event.h"

namespace vk {

struct Screenshot {
    // Writes a PNG; false (with the reason logged) when there is no renderer or the file cannot be written.
    static bool Capture(const std::string& path, int superSize = 1);
    // RGBA bytes, top row first; empty without a renderer. width and height receive the picture's size.
    static std::vector<std::uint8_t> CaptureToPixels(int superSize, int& width, int& height);
    // Raised while a capture is drawn, after the cameras, with the capture's target bound and its viewport
    // set: (width, height, superSize). The interface draws itself again here, scaled by superSize.
    static Event<int, int, int>& overlayDraw();
};

}  // namespace vk

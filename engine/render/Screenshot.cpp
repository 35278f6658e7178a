// Screenshots through the window's backend: pixels in memory or a PNG file.
#include "engine/render/Screenshot.h"
#include <stb/stb_image_write.h>
#include <algorithm>
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace vk {

// Has the current backend draw the window's view again at a chosen scale, then returns the pixels
// or saves them. Capture builds on CaptureToPixels and takes an empty result as failure.
Event<int, int, int>& Screenshot::overlayDraw() {
    static Event<int, int, int> e;
    return e;
}

std::vector<std::uint8_t> Screenshot::CaptureToPixels(int superSize, int& width, int& height) {
    width = height = 0;
    RenderBackend* b = RenderBackend::Current();
    Window* w = Window::Current();
    if (!b || !w) {
        Log::Warning("Screenshot: there is no renderer to capture from");
        return {};
    }
    // The clamped factor also sizes the result: 0 counts as 1 and 20 as 8, and a 1280 by 720
    // window at 2 gives 2560 by 1440.
    superSize = std::clamp(superSize, 1, 8);
    auto px = b->Capture(RenderSystem::Get(), w->width(), w->height(), superSize);
    if (px.empty()) return px;
    width = w->width() * superSize;
    height = w->height() * superSize;
    return px;
}

bool Screenshot::Capture(const std::string& path, int superSize) {
    int w = 0, h = 0;
    auto px = CaptureToPixels(superSize, w, h);
    if (px.empty()) return false;
    // Four bytes a pixel with no padding, so a row is w * 4 bytes.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("Screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace vk

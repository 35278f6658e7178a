// Draws the title screen for real and compares its downscaled luminance with the stored picture, so that a
// planet that stops drawing, a map that goes missing or a panel that moves cannot pass unnoticed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "src/scripting/AppOptions.h"
#include "tests/src/GoldenImage.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

// VORNAK_UPDATE_GOLDEN=1 writes the stored picture anew (look at VORNAK_KEEP_IMAGE=FILE first).
TEST(TitleImage, TheFirstScreenMatchesTheStoredPicture) {
    vk::Log::SetEcho(false);
    std::string folder = (std::filesystem::temp_directory_path() / "vk-title-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    vk::Files::SetDataFolder(folder);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    {
        vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
        vk::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.msaaSamples = 0;
        auto window = vk::Window::Open(settings);
        ASSERT_TRUE(window) << "no OpenGL context";
        StartFirstScene();
        world.RunFrames(20);
        pixels = vk::Screenshot::CaptureToPixels(1, w, h);
        if (const char* keep = getenv("VORNAK_KEEP_IMAGE")) vk::Screenshot::Capture(keep);
    }
    vk::Files::SetDataFolder("");
    std::filesystem::remove_all(folder);
    vk::Log::SetEcho(true);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight * 4);

    const golden::Grid cells = golden::Downscale(pixels, w, h, 32, 18);
    // Whatever the details: the lit planet in the lower left, open sky in the upper right.
    EXPECT_GT(cells.at(4, 15), 40) << "the planet is dark or missing";
    EXPECT_LT(cells.at(28, 1), 25) << "the sky is not dark";

    const auto path = golden::Path("title.pgm");
    if (getenv("VORNAK_UPDATE_GOLDEN")) golden::Write(path, cells);
    const golden::Grid stored = golden::Read(path, cells.cols, cells.rows);
    ASSERT_FALSE(stored.cells.empty()) << path;
    const golden::Difference d = golden::Compare(cells, stored);
    // Small driver differences move a few levels; a changed scene moves whole regions.
    EXPECT_LT(d.mean, 4.0f);
    EXPECT_LT(d.worst, 40.0f);
}

}  // namespace

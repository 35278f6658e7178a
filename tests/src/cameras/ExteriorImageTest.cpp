// Draws the exterior view over the Earth for real and compares its downscaled luminance with the stored picture,
// so a dark, starless or unlit exterior cannot come back unnoticed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <vector>
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Canvas.h"
#include "src/cameras/CameraManager.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "tests/src/GoldenImage.h"

namespace {

constexpr int kWidth = 640, kHeight = 360, kCell = 20;
constexpr int kCols = kWidth / kCell, kRows = kHeight / kCell;

// Boards a new ship on a fixed date (so the Earth turns the same way each time) and draws the exterior view.
class ExteriorImage : public ::testing::Test {
protected:
    std::vector<std::uint8_t> Draw(const char* isoDate, int& w, int& h) {
        vk::Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "vk-exterior-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        vk::Files::SetDataFolder((root_ / "data").string());
        auto clock = std::make_unique<vk::VirtualClock>(1.0 / 60);
        clock->SetUtcNowTicks(vk::DateTime::ParseIso8601(isoDate)->ToUniversalTime().Ticks());
        vk::World world(std::move(clock));
        StartFirstScene();
        // Headless until the vessel stands at its place: the frames before need no drawing.
        const ScenarioResult boarded = ScenarioRunner(true).Run(
            "frames 3\ntype inputShipName Nova\nclick CreateButton\nclick PlayButton\nwait 25\n");
        EXPECT_TRUE(boarded.ok) << boarded.message;
        vk::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.msaaSamples = 0;
        auto window = vk::Window::Open(settings);
        std::vector<std::uint8_t> pixels;
        if (!window || !CameraManager::Instance()) {
            ADD_FAILURE() << "no window or no camera manager";
            return pixels;
        }
        CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Exterior);
        // The picture is the scene's: panels over it come and go with the interface's own work.
        for (vk::Canvas* canvas : vk::FindObjectsOfType<vk::Canvas>()) canvas->SetEnabled(false);
        world.RunFrames(10);
        pixels = vk::Screenshot::CaptureToPixels(1, w, h);
        if (const char* keep = getenv("VORNAK_KEEP_IMAGE")) vk::Screenshot::Capture(keep);
        return pixels;
    }
    void TearDown() override {
        vk::Files::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        vk::Log::SetEcho(true);
    }
    std::filesystem::path root_;
};

// At noon over southern Spain: stars and the milky band above, the sunlit Earth below. VORNAK_UPDATE_GOLDEN=1
// writes the stored picture anew (look at VORNAK_KEEP_IMAGE=FILE first).
TEST_F(ExteriorImage, NoonOverTheEarthMatchesTheStoredPicture) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> pixels = Draw("2026-01-01T12:00:00Z", w, h);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    const golden::Grid cells = golden::Downscale(pixels, w, h, kCols, kRows);

    // What must hold whatever the picture's details: stars above, a lit planet filling the bottom.
    int stars = 0;
    for (int y = h / 2; y < h; ++y)  // rows are stored bottom first: the upper half of the screen
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] + p[1] + p[2] > 3 * 110) ++stars;
        }
    EXPECT_GT(stars, 60);
    float bottom = 0;
    for (int c = 0; c < kCols; ++c) bottom += cells.at(c, kRows - 1) / kCols;
    EXPECT_GT(bottom, 40) << "the Earth below is dark";

    const auto path = golden::Path("exterior-noon.pgm");
    if (getenv("VORNAK_UPDATE_GOLDEN")) golden::Write(path, cells);
    const golden::Grid stored = golden::Read(path, kCols, kRows);
    ASSERT_FALSE(stored.cells.empty()) << path;
    const golden::Difference d = golden::Compare(cells, stored);
    // Small driver differences move a few levels; a changed scene moves whole regions.
    EXPECT_LT(d.mean, 4.0f);
    EXPECT_LT(d.worst, 40.0f);
}

}  // namespace

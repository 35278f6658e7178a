// Planet maps read from the map folders with their painted stand-ins, and the outline's mesh levels.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/universe/PlanetMaps.h"
#include "content/universe/PlanetShading.h"
#include "engine/core/Log.h"

namespace {

using universe_content::MapsOf;

class PlanetMapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() / ("vornak-maps-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        previous_ = universe_content::MapFolders();
        universe_content::SetMapFolders({folder_.string()});
        vk::Log::SetEcho(false);
        token_ = vk::Log::messageReceived().Subscribe([this](const std::string& m, const std::string&, vk::LogType t) {
            if (t == vk::LogType::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        // The subscribed function holds a pointer to this fixture, so it must be removed before
        // the fixture is destroyed.
        vk::Log::messageReceived().Unsubscribe(token_);
        vk::Log::SetEcho(true);
        universe_content::SetMapFolders(previous_);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::vector<std::string> previous_;
    std::vector<std::string> warnings;
    int token_ = 0;
};

TEST_F(PlanetMapsTest, AMapOnDiskIsReadBottomRowFirst) {
    // 2 × 2: a red top row over a blue bottom row (the file's name says JPEG; the reader goes by content).
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // Each row is 8 bytes: two pixels of four channels.
    ASSERT_TRUE(stbi_write_png((folder_ / "moon.jpg").string().c_str(), 2, 2, 4, pixels, 8));
    const auto& maps = MapsOf("Moon");
    EXPECT_TRUE(maps.real);
    ASSERT_EQ(maps.day->width(), 2);
    // PNG rows are stored from the top down, so finding blue at row 0 shows that the image was
    // flipped on reading.
    EXPECT_EQ(maps.day->GetPixel(0, 0), vk::Color(0, 0, 1, 1));
    EXPECT_EQ(maps.day->GetPixel(0, 1), vk::Color(1, 0, 0, 1));
    EXPECT_EQ(maps.day->filterMode, vk::FilterMode::Trilinear);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlanetMapsTest, AMissingOrCorruptMapFallsBackToThePaintedOneWithOneLogLine) {
    // Venus has a file that cannot be decoded and Mars has none, so both ways of failing are
    // covered.
    std::ofstream(folder_ / "venus.jpg") << "not an image at all";
    for (const char* body : {"Mars", "Venus"}) {
        SCOPED_TRACE(body);
        warnings.clear();
        const auto& maps = MapsOf(body);
        EXPECT_FALSE(maps.real);
        ASSERT_TRUE(maps.day);
        EXPECT_GT(maps.day->width(), 16);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string(body) == "Mars" ? "mars.jpg" : "venus.jpg"), std::string::npos);
        MapsOf(body);
        EXPECT_EQ(warnings.size(), 1u) << "read once per run";
    }
    // A body with no map of its own is painted without a word.
    warnings.clear();
    EXPECT_FALSE(MapsOf("Mimas").real);
    EXPECT_TRUE(warnings.empty());
}

TEST(SphereDetail, TheOutlineStaysWithinHalfAPixelWithFewCells) {
    // The count follows the sphere's size in pixels: narrowing the view from 40 to 10 degrees at
    // the same distance raises it from 24 to 48. At distance 0.5 inside radius 1 there is no
    // outline to measure, and the answer is 96.
    struct Case { const char* view; double radius, distance; float fov; int height; int segments; } cases[] = {
        {"the Earth from 400 km", 6371e3, 6771e3, 60, 720, 48},
        {"the Earth filling a tenth of the view", 6371e3, 2.2e8, 60, 720, 6},
        {"the title's planet", 4.6, 11.9, 40, 720, 24},
        {"the title's planet at 4x zoom", 4.6, 11.9, 10, 720, 48},
        {"inside the sphere", 1.0, 0.5, 60, 720, 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(universe_content::SphereDetail::SegmentsFor(c.radius, c.distance, c.fov, c.height), c.segments)
            << c.view;
}

}  // namespace

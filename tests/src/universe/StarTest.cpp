// Stars: the temperature colour curve, heat and brightness by distance.
#include <gtest/gtest.h>

#include <cmath>

#include "src/universe/Star.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Checks the colour curve against its formula written out by hand, then a star's heat, its
// brightness and the loading of its data. The star tests build a UniverseTestWorld first, since
// game objects need a live world, and read results straight from the star without running a frame.
TEST(LightTemperature, ColourCurve) {
    // Kelvin are divided by 100 before use: 5778 gives 57.78, less 10 for the blue logarithm, and
    // 6600 gives 66, less 60 for the red and green powers. The cases cover both branches and the
    // ends where blue is 0 or full. At 6600 the expected red is about 1.018, so the curve must not
    // be clamped to 1.
    struct Case { float kelvin, r, g, b; } cases[] = {
        {5778, 1.0f, (99.4708f * std::log(57.78f) - 161.1196f) / 255, (138.5177f * std::log(47.78f) - 305.0448f) / 255},
        {1900, 1.0f, (99.4708f * std::log(19.0f) - 161.1196f) / 255, 0.0f},
        {6600, 329.69873f * std::pow(6.0f, -0.1332047f) / 255, 288.12216f * std::pow(6.0f, -0.0755148f) / 255,
         (138.5177f * std::log(56.0f) - 305.0448f) / 255},
        {10000, 329.69873f * std::pow(40.0f, -0.1332047f) / 255, 288.12216f * std::pow(40.0f, -0.0755148f) / 255, 1.0f},
    };
    for (const Case& c : cases) {
        const vk::Color col = LightTemperature::ColorFromTemperature(c.kelvin);
        EXPECT_NEAR(col.r, c.r, 1e-4) << c.kelvin;
        EXPECT_NEAR(col.g, c.g, 1e-4) << c.kelvin;
        EXPECT_NEAR(col.b, c.b, 1e-4) << c.kelvin;
        EXPECT_EQ(col.a, 1.0f);
    }
    const vk::Color sun = LightTemperature::ColorFromTemperature(5778);
    // Plain numbers as a second check, independent of the coefficients repeated in the table.
    EXPECT_NEAR(sun.g, 0.95, 0.01);
    EXPECT_NEAR(sun.b, 0.90, 0.01);
}

TEST(Star, HeatDilutesWithTheSquareRootOfDistance) {
    UniverseTestWorld u;
    auto* star = u.AddBody<Star>("Star", AstroKind::Star, {1e9, 0, 0}, 1391400000);
    star->temperature = 5772;
    const double radius = 1391400000 / 2.0;
    EXPECT_FLOAT_EQ(star->CurrentHeat({1e9 + radius, 0, 0}), 5772.0f);
    // At four radii from the centre the factor is √(1/4), so 5772 halves to 2886. The star stands
    // away from the origin to show that distance is measured from it.
    EXPECT_FLOAT_EQ(star->CurrentHeat({1e9, 4 * radius, 0}), 2886.0f);
}

TEST(Star, BrightnessFollowsTheCurveOfLightScaleOverDistance) {
    UniverseTestWorld u;
    auto* star = u.AddBody<Star>("Star", AstroKind::Star, {0, 0, 0});
    auto* planet = u.AddBody("Planet", AstroKind::Planet, {0, 0, 2e11});
    star->lightScale = 1e11f;
    star->brightnessCurve = vk::AnimationCurve::Linear(0, 0, 1, 10);
    // The ratio is 1e11 / 2e11 = 0.5; the linear curve from 0 to 10 then turns it into 5.
    EXPECT_FLOAT_EQ(star->DistanceBrightness(planet->Position()), 0.5f);
    EXPECT_NEAR(star->BrightnessFromAstroBody(planet), 5.0f, 1e-4);
}

TEST(Star, LoadsItsLightData) {
    UniverseTestWorld u;
    StarData* data = AstroCatalogue::Create<StarData>("Loaded Star");
    data->lightScale = 9.9e10f;
    data->temperature = 3000;
    data->brightnessCurve = vk::AnimationCurve::Constant(0, 1, 2);
    auto* star = vk::GameObject::Create("x")->AddComponent<Star>();
    star->LoadBodyData(data);
    EXPECT_EQ(star->starData, data);
    EXPECT_EQ(star->lightScale, 9.9e10f);
    EXPECT_EQ(star->temperature, 3000.0f);
    // Loading also renames the object, which was created as "x".
    EXPECT_EQ(star->gameObject()->name(), "Loaded Star");
    EXPECT_TRUE(star->IsStar());
}

}  // namespace

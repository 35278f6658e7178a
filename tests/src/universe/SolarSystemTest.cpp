// The authored Solar System and the ephemeris command: the catalogue's shape and where it puts the bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Templates.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/Ephemeris.h"

namespace {

TEST(SolarSystem, CatalogueNamesEveryBodyByItsAstroName) {
    ASSERT_FALSE(AstroCatalogue::stars().empty());
    StarData* sun = AstroCatalogue::FindStarByName("Sun");
    ASSERT_TRUE(sun);
    EXPECT_EQ(AstroCatalogue::defaultPlanet(), AstroCatalogue::FindWorldByNameInStarDataChilds("Earth", sun));
    int bodies = 1;
    for (AstroBodyData* planet : sun->childs) {
        ++bodies;
        EXPECT_EQ(planet->parentStar, sun);
        EXPECT_EQ(planet->orbitData->orbitBarycenter, sun) << planet->astroName;
        EXPECT_TRUE(vk::Templates::Has(planet->astroName + " Scaled"));
        EXPECT_TRUE(vk::Templates::Has(planet->astroName + " Local"));
        for (AstroBodyData* moon : planet->childs) {
            ++bodies;
            EXPECT_EQ(moon->parent, planet);
            EXPECT_EQ(moon->parentStar, sun);
            EXPECT_EQ(moon->orbitData->orbitBarycenter, planet) << moon->astroName;
        }
    }
    EXPECT_EQ(bodies, 31);
    const AstroBodyData* earth = AstroCatalogue::defaultPlanet();
    EXPECT_TRUE(earth->hasSurfaceScene);
    EXPECT_EQ(earth->surfaceSceneName, "Earth");
    EXPECT_FALSE(AstroCatalogue::FindByName("Mars")->hasSurfaceScene);
    EXPECT_EQ(AstroCatalogue::FindWorldByNameInStarDataChilds("Moon", sun)->astroName, "Moon");
}

nlohmann::json Ephemeris(const std::string& date) {
    std::ostringstream out;
    EXPECT_EQ(RunEphemeris(date, out), 0);
    return nlohmann::json::parse(out.str());
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

TEST(Ephemeris, EveryBodyWithItsParentAndPlace) {
    const nlohmann::json list = Ephemeris("2024-03-20T03:06:00Z");
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 31u);
    std::map<std::string, nlohmann::json> by;
    for (const auto& b : list) by[b["name"].get<std::string>()] = b;
    EXPECT_EQ(list[0]["name"], "Sun");
    EXPECT_TRUE(by["Sun"]["parent"].is_null());
    EXPECT_EQ(by["Moon"]["parent"], "Earth");
    EXPECT_EQ(by["Moon"]["kind"], "Moon");
    EXPECT_EQ(by["Earth"]["kind"], "Planet");

    constexpr double au = 1.496e11;
    const double earthSun = Distance(by["Earth"]["position"], by["Sun"]["position"]);
    EXPECT_NEAR(earthSun / au, 0.996, 0.002) << "three months after perihelion";
    const double moonEarth = Distance(by["Moon"]["position"], by["Earth"]["position"]);
    EXPECT_GT(moonEarth, 356e6);
    EXPECT_LT(moonEarth, 407e6);
    // At the March equinox the Earth stands opposite the equinox direction (+X), in the ecliptic (y ≈ 0).
    const auto& e = by["Earth"]["position"];
    EXPECT_LT(e[0].get<double>(), -0.99 * au);
    EXPECT_LT(std::fabs(e[1].get<double>()), 1e-4 * au);
    EXPECT_NEAR(std::hypot(by["Earth"]["velocity"][0].get<double>(), by["Earth"]["velocity"][2].get<double>()),
                29900, 300);
}

TEST(Ephemeris, ADateThatDoesNotReadIsRefused) {
    std::ostringstream out;
    EXPECT_EQ(RunEphemeris("the day after tomorrow", out), 2);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace

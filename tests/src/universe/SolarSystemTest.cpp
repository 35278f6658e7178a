// The authored Solar System and the ephemeris command: the catalogue's shape and where it puts the bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Templates.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/Ephemeris.h"

namespace {

// Pins the authored catalogue to a fixed set of 31 bodies, then runs the ephemeris command in
// process and checks the JSON it writes. The usual path is RunEphemeris into a string stream, a
// parse, then ByName, so a body is found without relying on its place in the list. Expected places
// come from known astronomical values or from SubsolarOnEarth, which shares nothing with the orbit
// code. The time zone test changes the process environment, so it has to put TZ back before it
// ends.
TEST(SolarSystem, CatalogueNamesEveryBodyByItsAstroName) {
    ASSERT_FALSE(AstroCatalogue::stars().empty());
    StarData* sun = AstroCatalogue::FindStarByName("Sun");
    ASSERT_TRUE(sun);
    EXPECT_EQ(AstroCatalogue::defaultPlanet(), AstroCatalogue::FindWorldByNameInStarDataChilds("Earth", sun));
    // Starts at one for the star itself. The walk goes two levels down, planets and then their
    // moons, so a body hung deeper would not be counted.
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
    EXPECT_EQ(AstroCatalogue::FindByName("Mars")->surfaceSceneName, "Mars");
    EXPECT_FALSE(AstroCatalogue::FindByName("Venus")->hasSurfaceScene);
    // The Moon is a child of the Earth, not of the star, so the search has to descend below the
    // first level to find it.
    EXPECT_EQ(AstroCatalogue::FindWorldByNameInStarDataChilds("Moon", sun)->astroName, "Moon");
}

nlohmann::json Ephemeris(const std::string& date) {
    std::ostringstream out;
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    // Text that is not JSON makes parse throw, which fails the calling test.
    EXPECT_EQ(RunEphemeris(date, out), 0);
    return nlohmann::json::parse(out.str());
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

std::map<std::string, nlohmann::json> ByName(const nlohmann::json& list) {
    std::map<std::string, nlohmann::json> by;
    // Entries are copied, so the map outlives a temporary list passed in. A repeated name keeps
    // the last entry, which is why the count is checked on the list and not on the map.
    for (const auto& b : list) by[b["name"].get<std::string>()] = b;
    return by;
}

TEST(Ephemeris, EveryBodyWithItsParentAndPlace) {
    const nlohmann::json list = Ephemeris("2024-03-20T03:06:00Z");
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 31u);
    std::map<std::string, nlohmann::json> by = ByName(list);
    EXPECT_EQ(list[0]["name"], "Sun");
    EXPECT_TRUE(by["Sun"]["parent"].is_null());
    EXPECT_EQ(by["Moon"]["parent"], "Earth");
    EXPECT_EQ(by["Moon"]["kind"], "Moon");
    EXPECT_EQ(by["Earth"]["kind"], "Planet");

    constexpr double au = 1.496e11;
    const double earthSun = Distance(by["Earth"]["position"], by["Sun"]["position"]);
    EXPECT_NEAR(earthSun / au, 0.996, 0.002) << "three months after perihelion";
    const double moonEarth = Distance(by["Moon"]["position"], by["Earth"]["position"]);
    // In metres, the two bounds enclose the Moon's range from perigee to apogee, so they do not
    // depend on the date chosen.
    EXPECT_GT(moonEarth, 356e6);
    EXPECT_LT(moonEarth, 407e6);
    // At the March equinox the Earth stands opposite the equinox direction (+X), in the ecliptic (y ≈ 0).
    const auto& e = by["Earth"]["position"];
    EXPECT_LT(e[0].get<double>(), -0.99 * au);
    EXPECT_LT(std::fabs(e[1].get<double>()), 1e-4 * au);
    // The ecliptic is the x-z plane here, so the orbital speed is taken from those two components,
    // in metres per second.
    EXPECT_NEAR(std::hypot(by["Earth"]["velocity"][0].get<double>(), by["Earth"]["velocity"][2].get<double>()),
                29900, 300);
}

// The point under the Sun from first principles: the solar declination and the equation of time of the
// fractional year (good to a few tenths of a degree), and the hour angle of Greenwich.
std::pair<double, double> SubsolarOnEarth(int dayOfYear, double hourUtc) {
    constexpr double kPi = 3.14159265358979323846;
    // The year as an angle, zero at noon on day 1. Day 80 at noon gives 2π/365 × 79, about 1.36
    // radians.
    const double g = 2 * kPi / 365 * (dayOfYear - 1 + (hourUtc - 12) / 24);
    const double minutes = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                     0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    const double declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                               0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                               0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    // Returns latitude and longitude in degrees, east positive. Four minutes of time make one
    // degree, hence the division: on day 80 at noon the equation of time is about -7.9 minutes, so
    // the Sun stands near 2° east and, with a declination of about -0.07°, almost on the equator.
    return {declination * 180 / kPi, -15 * (hourUtc - 12) - minutes / 4};
}

TEST(Ephemeris, TheSunStandsOverTheRightPlaceOnEarth) {
    // The day numbers must agree with the date strings, counting 29 February: 20 March is 31 + 29
    // + 20 = 80. The noon cases vary the latitude over the seasons; the 18:00 case moves the
    // longitude 90° west.
    struct Case { const char* date; int dayOfYear; double hour; } cases[] = {
        {"2024-03-20T12:00:00Z", 80, 12}, {"2024-06-20T12:00:00Z", 172, 12}, {"2024-09-22T12:00:00Z", 266, 12},
        {"2024-12-21T12:00:00Z", 356, 12}, {"2024-06-20T18:00:00Z", 172, 18}};
    for (const Case& c : cases) {
        const nlohmann::json subsolar = ByName(Ephemeris(c.date))["Earth"]["subsolar"];
        const auto [latitude, longitude] = SubsolarOnEarth(c.dayOfYear, c.hour);
        EXPECT_NEAR(subsolar[0].get<double>(), latitude, 1.0) << c.date;
        EXPECT_NEAR(subsolar[1].get<double>(), longitude, 1.0) << c.date;
    }
}

TEST(Ephemeris, ProgradeAndRetrogradeSpinsMoveTheSubsolarPointOppositeWays) {
    auto before = ByName(Ephemeris("2024-06-20T12:00:00Z"));
    auto after = ByName(Ephemeris("2024-06-20T13:00:00Z"));
    // Over an hour: west (falling longitude) under a prograde spin, east under a retrograde one.
    struct Case { const char* body; double sign; } cases[] = {{"Earth", -1}, {"Mars", -1}, {"Venus", 1}, {"Uranus", 1}};
    // The four bodies are held to one rate, about 15.04° an hour or a turn in a sidereal day; just
    // the direction differs.
    for (const Case& c : cases) {
        double moved = after[c.body]["subsolar"][1].get<double>() - before[c.body]["subsolar"][1].get<double>();
        // Undoes a crossing of the ±180° meridian: from -170 to 175 the raw difference is 345,
        // which becomes the true -15.
        if (moved > 180) moved -= 360;
        if (moved < -180) moved += 360;
        EXPECT_NEAR(moved * c.sign, 15.04, 0.2) << c.body;
    }
    EXPECT_FALSE(before["Sun"].contains("subsolar"));
}

TEST(Ephemeris, TheDateReachesTheUniverseInTheLocalTimeOfTZ) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string before = saved ? saved : "";
    // POSIX writes the offset with the sign reversed, so JST-9 is nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    auto tokyo = ByName(Ephemeris("2024-03-20T03:06:00Z"));
    setenv("TZ", "UTC", 1);
    auto utcNine = ByName(Ephemeris("2024-03-20T12:06:00Z"));
    auto utc = ByName(Ephemeris("2024-03-20T03:06:00Z"));
    // An unset TZ is restored by unsetting it, since an empty value is a different state.
    if (saved) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
    // Nine hours ahead of UTC: the universe stands where UTC puts it nine hours later.
    EXPECT_EQ(tokyo["Earth"]["position"], utcNine["Earth"]["position"]);
    // Guards the comparison above: if TZ were ignored, these two runs would agree.
    EXPECT_NE(tokyo["Earth"]["position"], utc["Earth"]["position"]);
}

TEST(Ephemeris, ADateThatDoesNotReadIsRefused) {
    std::ostringstream out;
    // Status 2 marks the unreadable date, against 0 for success, and the stream must stay
    // untouched so that no partial JSON is printed.
    EXPECT_EQ(RunEphemeris("the day after tomorrow", out), 2);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace

// The read-out formats at their boundaries, in the en-GB culture the tests pin.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/text/Culture.h"
#include "src/core/VORNAK.h"
#include "src/hud/HudFormat.h"
#include "src/hud/TargetInfoPanel.h"

namespace {

// Checks read-out texts around the values where unit, rounding or special wording changes. The
// culture is set before each test because separators depend on it. Text adapts the formats that
// write into an output string, while the length and velocity formats return theirs directly.
class ReadoutFormat : public ::testing::Test {
protected:
    void SetUp() override { vk::Culture::SetDevice(vk::Culture::EnGB()); }
    template <class F, class... A>
    static std::string Text(F format, A... args) {
        // The old content makes a format that appends, or writes nothing, fail.
        std::string out = "stale";
        format(args..., out);
        return out;
    }
};

// The unit follows the magnitude, so -1500 becomes "-1.5km", and exactly 1000 still reads in
// metres.
TEST_F(ReadoutFormat, Lengths) {
    struct Case {
        double meters;
        const char* text;
    };
    for (const Case& c : {Case{999, "999m"}, {999.99, "999.99m"}, {1000, "1000m"}, {1000.01, "1km"}, {1500, "1.5km"},
                          {-1500, "-1.5km"}, {1e10, "10000000km"}, {1.2e10, "0.0802AU"}, {3.086e16, "206286.3586AU"},
                          {6.172e16, "2pc"}})
        EXPECT_EQ(TargetInfoPanel::FormatMeters(c.meters), c.text) << c.meters;
}

// Here exactly 1000 already switches to km/s. Light speed takes over at 5%: 0.05 x 299792458 is
// 14989622.9, between the two neighbouring cases.
TEST_F(ReadoutFormat, Velocities) {
    struct Case {
        double speed;
        const char* text;
    };
    for (const Case& c : {Case{0, "0.00m/s"}, {999, "999.00m/s"}, {999.5, "999.50m/s"}, {1000, "1.00km/s"},
                          {-2000, "-2.00km/s"}, {14989622, "14,989.62km/s"}, {14989623, "0.05c"}, {15000000, "0.05c"},
                          {299792458.0 * 2, "2.00c"}})
        EXPECT_EQ(VORNAK::FormatVelocity(c.speed), c.text) << c.speed;
}

TEST_F(ReadoutFormat, ThrustArrivalPressureAndTemperature) {
    EXPECT_EQ(Text(hud_format::Thrust, 1000.0), "1,000 N");
    EXPECT_EQ(Text(hud_format::Thrust, 1500.0), "1.5 kN");
    EXPECT_EQ(Text(hud_format::Thrust, 0.0), "0 N");

    struct Arrival {
        double distance, speed;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 90061 seconds is 86400 + 3600 + 60 + 1, one of each unit; 59.9996 rounds up and carries into
    // the minutes. Eleven million days counts as never, one million is still printed.
    for (const Arrival& a : {Arrival{90061, 1, "01:01:01:01"}, {59.9996, 1, "00:00:01:00"}, {0, 5, "00:00:00:00"},
                             {100, 0, "Never"}, {0, 0, "Never"}, {100, -1, "Never"}, {inf, 1, "Never"},
                             {86400.0 * 11e6, 1, "Never"}, {86400.0 * 1e6, 1, "1000000:00:00:00"}})
        EXPECT_EQ(Text(hud_format::ArrivalTime, a.distance, a.speed), a.text) << a.distance << " at " << a.speed;

    EXPECT_EQ(Text(hud_format::Pressure, 101325.0f), "1.01325 bar");
    EXPECT_EQ(Text(hud_format::Pressure, 0.0f), "0 bar");
    struct Gauge {
        float pressure, seaLevel, value;
    };
    // The gauge is pressure over sea level, capped at 1. Without a sea-level value, any pressure
    // here reads full; 12 / 101325 is about 0.0001 and reads exactly 0.
    for (const Gauge& g : {Gauge{101325, 101325, 1}, {50000, 0, 1}, {0, 0, 0}, {50662.5f, 101325, 0.5f},
                           {300000, 101325, 1}, {12, 101325, 0}})
        EXPECT_FLOAT_EQ(hud_format::PressureGauge(g.pressure, g.seaLevel), g.value) << g.pressure << "/" << g.seaLevel;

    // Kelvin in, Celsius out: 2273.15 - 273.15 is 2000.
    EXPECT_EQ(Text(hud_format::Temperature, 0.0), "-273.15 C");
    EXPECT_EQ(Text(hud_format::Temperature, 2273.15), "2,000.00 C");
}

}  // namespace

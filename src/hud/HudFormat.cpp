// The read-out formats: each picks its unit by the size of the value and writes the number in the device's culture.
#include "src/hud/HudFormat.h"

#include <cmath>
#include <cstdio>

#include "engine/text/NumberFormat.h"
#include "engine/text/Rounding.h"
#include "engine/text/TimeSpan.h"
#include "src/universe/AstroBody.h"

namespace hud_format {
namespace {
constexpr double kParsec = 3.086e16;
constexpr double kAstronomicalUnit = 1.495978707e11;
constexpr double kAuThreshold = 1e10;

void Write(std::string& out, const std::string& number, const char* unit) {
    out.assign(number);
    out.append(unit);
}
}  // namespace

void Meters(double x, std::string& out) {
    const double m = std::abs(x);
    if (m > kParsec) Write(out, vk::FormatNumber(x / kParsec, "0.####"), "pc");
    else if (m > kAuThreshold) Write(out, vk::FormatNumber(x / kAstronomicalUnit, "0.####"), "AU");
    // Kilometres are formed in single precision, as the scene's lengths are.
    else if (m > 1000) Write(out, vk::FormatNumber(static_cast<float>(x * 0.001f), "0.##"), "km");
    else Write(out, vk::FormatNumber(x, "0.##"), "m");
}

void Velocity(double v, std::string& out) {
    constexpr int32_t c = AstroBody::c;
    const double m = std::abs(v);
    if (m < 1000) Write(out, vk::FormatNumber(v, "N2"), "m/s");
    else if (m < static_cast<float>(c) * 0.05f) Write(out, vk::FormatNumber(v * 0.001, "N2"), "km/s");
    else Write(out, vk::FormatNumber(v / c, "N2"), "c");
}

void Thrust(double newtons, std::string& out) {
    if (newtons > 1000) Write(out, vk::FormatNumber(newtons * 0.001f, "0.##"), " kN");
    else Write(out, vk::FormatNumber(newtons, "N0"), " N");
}

void ArrivalTime(double distance, double closingSpeed, std::string& out) {
    const std::optional<vk::TimeSpan> span =
        closingSpeed < 0 ? std::nullopt
                         : vk::TimeSpan::TryFromSeconds(distance / closingSpeed, vk::TimeSpan::TicksPerMillisecond);
    if (!span) {
        out.assign("Never");
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", span->Days(), span->Hours(), span->Minutes(),
                  span->Seconds());
    out.assign(text);
}

void Pressure(float pascals, std::string& out) {
    Write(out, vk::FormatNumber(pascals * 0.00001f, "0.#####"), " bar");
}

float PressureGauge(float pascals, float seaLevelPascals) {
    const float ratio = (pascals * 0.00001f) / (seaLevelPascals * 0.00001f);
    if (std::isnan(ratio)) return 0;
    if (std::isinf(ratio)) return ratio > 0 ? 1.0f : 0.0f;
    const float rounded = vk::RoundHalfEven(ratio, 3);
    return rounded < 0 ? 0.0f : rounded > 1 ? 1.0f : rounded;
}

void Temperature(double kelvin, std::string& out) { Write(out, vk::FormatNumber(kelvin - 273.15, "N2"), " C"); }

}  // namespace hud_format

// The read-out formats: each picks its unit by the size of the value and writes the number in the device's culture.
//
// The read-outs are rewritten every physics step, so the numbers are written here straight into the caller's
// string: clearing a string keeps its memory, and once a read-out has held its longest text it never allocates
// again. The digits come from std::to_chars (exact for the binary value); a value that lies exactly halfway
// rounds away from zero, as the culture-aware formatter of the engine does.
#include "src/hud/HudFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/text/Rounding.h"
#include "engine/text/TimeSpan.h"
#include "src/universe/AstroBody.h"

namespace hud_format {
namespace {
constexpr double kParsec = 3.086e16;
constexpr double kAstronomicalUnit = 1.495978707e11;
constexpr double kAuThreshold = 1e10;

enum class Style {
    Custom,   // "0.##"-like: at most `decimals`, no trailing zeros, no group separators
    Grouped,  // "N2"-like: exactly `decimals`, group separators
};

// Writes v as the pattern would and appends `unit`.
void Number(double v, int decimals, Style style, const char* unit, std::string& out) {
    const vk::Culture& culture = vk::Culture::Device();
    out.clear();
    if (std::isnan(v)) {
        out += culture.nanSymbol;
    } else if (std::isinf(v)) {
        out += v > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    } else {
        double magnitude = std::abs(v);
        // An exact half at the last place goes up: nudge it past the tie before rounding.
        const double scale = std::pow(10.0, decimals);
        const double scaled = magnitude * scale;
        if (scaled < 9e15 && scaled - std::floor(scaled) == 0.5) magnitude = std::nextafter(magnitude, INFINITY);
        char digits[400];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed,
                                                decimals);
        const std::string_view text(digits, error == std::errc() ? static_cast<size_t>(end - digits) : 0);
        const size_t point = text.find('.');
        std::string_view whole = text.substr(0, point);
        std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
        if (style == Style::Custom)
            while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
        const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                          fraction.find_first_not_of('0') == std::string_view::npos;
        if (v < 0 && !zero) out += culture.negativeSign;
        const int group = style == Style::Grouped ? culture.groupSize : 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            const size_t left = whole.size() - i;
            if (group > 0 && i > 0 && left % static_cast<size_t>(group) == 0) out += culture.groupSeparator;
            out += whole[i];
        }
        if (!fraction.empty()) {
            out += culture.decimalSeparator;
            out += fraction;
        }
    }
    out += unit;
}
}  // namespace

void Meters(double x, std::string& out) {
    const double m = std::abs(x);
    if (m > kParsec) Number(x / kParsec, 4, Style::Custom, "pc", out);
    else if (m > kAuThreshold) Number(x / kAstronomicalUnit, 4, Style::Custom, "AU", out);
    // Kilometres are formed in single precision, as the scene's lengths are.
    else if (m > 1000) Number(static_cast<float>(x * 0.001f), 2, Style::Custom, "km", out);
    else Number(x, 2, Style::Custom, "m", out);
}

void Velocity(double v, std::string& out) {
    constexpr int32_t c = AstroBody::c;
    const double m = std::abs(v);
    if (m < 1000) Number(v, 2, Style::Grouped, "m/s", out);
    else if (m < static_cast<float>(c) * 0.05f) Number(v * 0.001, 2, Style::Grouped, "km/s", out);
    else Number(v / c, 2, Style::Grouped, "c", out);
}

void Thrust(double newtons, std::string& out) {
    if (newtons > 1000) Number(newtons * 0.001f, 2, Style::Custom, " kN", out);
    else Number(newtons, 0, Style::Grouped, " N", out);
}

void Percentage(float fraction, std::string& out) { Number(fraction * 100, 0, Style::Grouped, "%", out); }

void WholeNumber(float value, std::string& out) { Number(value, 0, Style::Grouped, "", out); }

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

void Pressure(float pascals, std::string& out) { Number(pascals * 0.00001f, 5, Style::Custom, " bar", out); }

float PressureGauge(float pascals, float seaLevelPascals) {
    const float ratio = (pascals * 0.00001f) / (seaLevelPascals * 0.00001f);
    if (std::isnan(ratio)) return 0;
    if (std::isinf(ratio)) return ratio > 0 ? 1.0f : 0.0f;
    const float rounded = vk::RoundHalfEven(ratio, 3);
    return rounded < 0 ? 0.0f : rounded > 1 ? 1.0f : rounded;
}

void Temperature(double kelvin, std::string& out) { Number(kelvin - 273.15, 2, Style::Grouped, " C", out); }

}  // namespace hud_format

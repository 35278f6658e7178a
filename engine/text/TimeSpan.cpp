// Time spans: conversion from floating units, saturating arithmetic and the .NET text forms.
#include "engine/text/TimeSpan.h"

#include <cmath>

#include "engine/text/Culture.h"

namespace vk {
namespace {

// Turns floating-point amounts into whole ticks, adds and subtracts spans without wrapping, and
// writes spans as text. Both the saturating and the checked factories go through one conversion,
// which scales by the unit, rounds and refuses NaN or anything outside the tick range; they differ
// only in how they answer a refusal. With a resolution above one tick the rounding is done in that
// coarser unit: 1.5 ms at 10,000 ticks rounds to 2 and gives 20,000 ticks. Formatting splits the
// magnitude into parts once, then follows a standard form or walks a custom pattern.
std::optional<TimeSpan> FromUnits(double value, double ticksPerUnit, int64_t resolution) {
    if (std::isnan(value)) return std::nullopt;
    if (resolution < 1) resolution = 1;
    double units = value * (ticksPerUnit / double(resolution));  // value * 1000 for milliseconds, as .NET
    double rounded = std::round(units);  // halves away from zero
    // 2^63 is exactly representable: anything at or beyond it cannot be a tick count.
    if (!(std::fabs(rounded * double(resolution)) < 9223372036854775808.0)) return std::nullopt;
    return TimeSpan(static_cast<int64_t>(rounded) * resolution);
}

// NaN has no direction to saturate in, so it is answered first. After that a refusal means the
// value is too large, infinities included, and its sign picks the end of the range.
TimeSpan Saturated(double value, double ticksPerUnit) {
    if (std::isnan(value)) return TimeSpan::Zero();
    if (auto t = FromUnits(value, ticksPerUnit, 1)) return *t;
    return value > 0 ? TimeSpan::MaxValue() : TimeSpan::MinValue();
}

// Pads but never cuts: 5 at width 2 gives "05", 123 stays "123". The zeros go in front of the
// whole string, so v must not be negative.
std::string Pad(int64_t v, int width) {
    std::string s = std::to_string(v);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

std::string Fraction(int64_t ticks, int count, bool trim) {
    // Padding to seven digits before cutting keeps leading zeros: 50,000 ticks become "0050000",
    // and three digits of that are "005". Digits past count are dropped, not rounded. With trim
    // the result can be empty.
    std::string f = Pad(ticks % TimeSpan::TicksPerSecond, 7).substr(0, size_t(count));
    if (trim) {
        while (!f.empty() && f.back() == '0') f.pop_back();
    }
    return f;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double v) { return Saturated(v, double(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double v) { return Saturated(v, double(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double v) { return Saturated(v, double(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double v) { return Saturated(v, double(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return Saturated(v, double(TicksPerMillisecond)); }

std::optional<TimeSpan> TimeSpan::TryFromSeconds(double seconds, int64_t resolutionTicks) {
    return FromUnits(seconds, double(TicksPerSecond), resolutionTicks);
}
std::optional<TimeSpan> TimeSpan::TryFromMilliseconds(double milliseconds, int64_t resolutionTicks) {
    return FromUnits(milliseconds, double(TicksPerMillisecond), resolutionTicks);
}
std::optional<TimeSpan> TimeSpan::TryFromDays(double days, int64_t resolutionTicks) {
    return FromUnits(days, double(TicksPerDay), resolutionTicks);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    int64_t r = 0;
    // Addition overflows only when both operands have the same sign, so the sign of o tells which
    // end was passed.
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) return o.ticks_ > 0 ? MaxValue() : MinValue();
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    int64_t r = 0;
    // Subtraction overflows upwards only when o is negative, hence the test is the reverse of the
    // one for addition.
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) return o.ticks_ < 0 ? MaxValue() : MinValue();
    return TimeSpan(r);
}

std::string TimeSpan::ToString(std::string_view format) const { return ToString(format, Culture::Invariant()); }

std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    // Work on the magnitude; MinValue's magnitude does not fit, so clamp it one tick in.
    bool negative = ticks_ < 0;
    int64_t t = negative ? (ticks_ == INT64_MIN ? INT64_MAX : -ticks_) : ticks_;
    int64_t days = t / TicksPerDay;
    // Each total is reduced by the size of the next larger unit: 90,061 seconds give 1 day, 25 %
    // 24 = 1 hour, 1501 % 60 = 1 minute and 1 second.
    int64_t hours = t / TicksPerHour % 24, minutes = t / TicksPerMinute % 60, seconds = t / TicksPerSecond % 60;
    std::string sign = negative ? "-" : "";
    // The constant form ignores the culture. One day, 2:03:04 and a half gives
    // "1.02:03:04.5000000"; zero days and a zero fraction are left out.
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = sign + (days ? std::to_string(days) + "." : "") + Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" +
                          Pad(seconds, 2);
        if (t % TicksPerSecond) out += "." + Fraction(t, 7, false);
        return out;
    }
    if (format == "g") {
        std::string out = sign + (days ? std::to_string(days) + ":" : "") + std::to_string(hours) + ":" + Pad(minutes, 2) +
                          ":" + Pad(seconds, 2);
        // The remainder is not zero here, so trimming leaves at least one digit after the
        // separator.
        if (t % TicksPerSecond) out += culture.decimalSeparator + Fraction(t, 7, true);
        return out;
    }
    if (format == "G") {
        return sign + std::to_string(days) + ":" + Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2) +
               culture.decimalSeparator + Fraction(t, 7, false);
    }
    // Custom patterns write no sign: minus five seconds under "ss" gives "05".
    std::string out;
    // The loop header does not advance i; each branch must move it past what it consumed.
    for (size_t i = 0; i < format.size();) {
        char ch = format[i];
        if (ch == '\'' || ch == '"') {
            size_t end = format.find(ch, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (ch == '\\') {
            // A backslash at the very end has nothing to escape and writes nothing.
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        }
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        switch (ch) {
            case 'd': out += Pad(days, int(n > 8 ? 8 : n)); break;
            case 'h': out += Pad(hours, n >= 2 ? 2 : 1); break;
            case 'm': out += Pad(minutes, n >= 2 ? 2 : 1); break;
            case 's': out += Pad(seconds, n >= 2 ? 2 : 1); break;
            case 'f': out += Fraction(t, int(n > 7 ? 7 : n), false); break;
            // For a whole second this adds nothing, yet a '.' before it in the pattern has already
            // been copied.
            case 'F': out += Fraction(t, int(n > 7 ? 7 : n), true); break;
            default: out.append(format.substr(i, n)); break;
        }
        i += n;
    }
    return out;
}

}  // namespace vk

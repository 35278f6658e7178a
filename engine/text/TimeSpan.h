// A signed length of time in 100-nanosecond ticks, .NET-style, with its parts, totals and text forms.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

struct Culture;

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    // Rounded to the nearest tick (halves away from zero); saturates at MinValue/MaxValue; NaN gives Zero.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    // The checked forms: nothing for NaN or a span beyond MinValue/MaxValue (about 10.68 million
    // days). The result is rounded to the nearest multiple of `resolutionTicks` (halves away from
    // zero): pass TicksPerMillisecond for the millisecond rounding of older runtimes.
    static std::optional<TimeSpan> TryFromSeconds(double seconds, int64_t resolutionTicks = 1);
    static std::optional<TimeSpan> TryFromMilliseconds(double milliseconds, int64_t resolutionTicks = 1);
    static std::optional<TimeSpan> TryFromDays(double days, int64_t resolutionTicks = 1);

    constexpr int64_t Ticks() const { return ticks_; }
    // Whole parts, truncated toward zero and carrying the sign of the span, as .NET's properties.
    constexpr int Days() const { return int(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return int(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(ticks_ / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return double(ticks_) / double(TicksPerDay); }
    constexpr double TotalHours() const { return double(ticks_) / double(TicksPerHour); }
    constexpr double TotalMinutes() const { return double(ticks_) / double(TicksPerMinute); }
    constexpr double TotalSeconds() const { return double(ticks_) / double(TicksPerSecond); }
    constexpr double TotalMilliseconds() const { return double(ticks_) / double(TicksPerMillisecond); }

    TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

    // Arithmetic saturates instead of overflowing.
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const { return ticks_ == INT64_MIN ? MaxValue() : TimeSpan(-ticks_); }
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // .NET TimeSpan formats: "c" (default) "[-][d.]hh:mm:ss[.fffffff]", "g" "[-][d:]h:mm:ss[.FFFFFFF]",
    // "G" "[-]d:hh:mm:ss.fffffff", or a custom pattern of d..dddddddd, h, hh, m, mm, s, ss, f..fffffff,
    // F..FFFFFFF and literals ('quoted', \escaped; other punctuation is copied). "g"/"G" use the
    // culture's decimal separator.
    std::string ToString(std::string_view format = "c") const;
    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    int64_t ticks_ = 0;
};

}  // namespace vk

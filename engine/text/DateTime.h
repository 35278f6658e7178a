// A .NET-style date and time: 100-ns ticks since 0001-01-01 00:00 with a kind, calendar parts, file times, formats.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/text/TimeSpan.h"

namespace vk {

class TimeZone;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;         // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;     // 1970-01-01
    static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;  // 1601-01-01

    constexpr DateTime() = default;
    // Ticks outside [MinTicks, MaxTicks] are clamped into the range.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Calendar parts (proleptic Gregorian). Values that form no valid date give MinValue; use
    // TryCreate where the parts come from the player.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Year 1-9999, month 1-12, day within the month, hour 0-23, minute and second 0-59, ms 0-999.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(MinTicks); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    // The wall clock (WallClock's provider, the system clock unless engine/core installed another).
    static DateTime UtcNow();
    static DateTime Now();    // UtcNow in the local zone, kind Local
    static DateTime Today();  // Now at midnight

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1-12

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return int(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return int(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return int(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    vk::DayOfWeek DayOfWeek() const { return vk::DayOfWeek((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind and clamps to [MinValue, MaxValue] where .NET would throw. The
    // floating forms round to the nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    // Calendar months and years: the day is cut to the length of the target month (31 Jan + 1 month
    // = 28 or 29 Feb); the time of day is kept.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Add(-s); }
    // Comparison looks at the ticks only, as .NET does: a Utc and a Local value with equal ticks are equal.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Zone conversion. ToUniversalTime treats Unspecified as local; ToLocalTime treats it as UTC,
    // as .NET does. Without a zone argument the local zone is TimeZone::Local().
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime(const TimeZone& zone) const;
    DateTime ToLocalTime(const TimeZone& zone) const;
    bool IsDaylightSavingTime() const;

    // Windows file times: ticks since 1601-01-01 00:00 UTC. ToFileTimeUtc treats Unspecified as UTC and
    // converts Local first; ToFileTime converts to UTC unless the kind is Utc. Dates before 1601 have
    // no file time; negative file times and ones past 9999 have no date (nothing is returned).
    std::optional<int64_t> ToFileTimeUtc() const;
    std::optional<int64_t> ToFileTime() const;
    static std::optional<DateTime> FromFileTimeUtc(int64_t fileTime);  // kind Utc
    static std::optional<DateTime> FromFileTime(int64_t fileTime);     // converted to local, kind Local

    // .NET date formats. Standard (one letter): "d" short date, "D" long date, "t" short time, "T" long
    // time, "f"/"F" long date with short/long time, "g"/"G" (and "") short date with short/long time,
    // "M"/"m" month and day, "Y"/"y" year and month, "s" sortable, "o"/"O" round trip, "u" universal
    // sortable, "U" full in UTC, "R"/"r" RFC 1123. Custom: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy,
    // h hh H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, z zz zzz, K, g, ':' and '/' (the culture's
    // separators), 'quoted' and \escaped literals, "%d" for a lone custom letter. Other characters are
    // copied.
    std::string ToString(std::string_view format = {}, const Culture& culture = Culture::Device()) const;

    // ISO 8601 as command lines and files write it: "2024-03-05", "2024-03-05T12:00", "2024-03-05T12:00:00",
    // with optional fractions ".5", a 'T' or a blank between date and time, and an optional zone "Z",
    // "+01:00", "+0100" or "+01". With a zone the result is converted to UTC (kind Utc); without one
    // it is kind Unspecified. Nothing is returned for anything else.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace vk

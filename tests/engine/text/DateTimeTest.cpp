// Dates and spans: calendar parts, arithmetic, file times, zones, formats and ISO 8601 parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/text/DateTime.h"
#include "engine/text/TimeZone.h"
#include "engine/text/WallClock.h"

namespace vk {
namespace {

// Checks dates, spans, file times, local zones, formatting and ISO 8601 parsing, mostly through
// tables of inputs and expected results. Values are counted in ticks of 100 ns from 1 January of
// year 1, and a date also carries a kind: UTC, local or unspecified. Equality ignores the kind, so
// tests that care about it check Kind() separately. The local zone and the wall clock are shared
// state, which the LocalZone fixture resets after each of its tests.
TEST(DateTime, CalendarPartsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        DayOfWeek dow;
        int dayOfYear;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1600, 12, 31, 23, 59, 59, 999, DayOfWeek::Sunday, 366},
        {1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60},  // 1900 is not a leap year
        {2000, 2, 29, 12, 0, 0, 0, DayOfWeek::Tuesday, 60},
        {2024, 3, 5, 7, 8, 9, 45, DayOfWeek::Tuesday, 65},
        {2024, 12, 31, 0, 0, 0, 0, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << c.y << "-" << c.mo << "-" << c.d;
    }
    // 738,949 days since 1 January of year 1, at 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime(2024, 3, 5).Ticks(), 638451936000000000);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond is 10,000 ticks, so 9,999 more after .999 lands on the very last tick.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, InvalidPartsAreRejected) {
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29).has_value());
    // Each row breaks a single part, either outside its fixed range or past the end of its month;
    // 1900 has no 29 February because centuries are leap years only when divisible by 400.
    const int bad[][7] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (const auto& p : bad) {
        EXPECT_FALSE(DateTime::TryCreate(p[0], p[1], p[2], p[3], p[4], p[5], p[6]).has_value()) << p[0] << "-" << p[1];
    }
    EXPECT_EQ(DateTime(2023, 2, 29).Ticks(), 0);  // the constructor falls back to MinValue
}

TEST(DateTime, ArithmeticAndSpans) {
    const DateTime a(2024, 3, 5, 12, 0, 0), b(2024, 3, 4, 6, 30, 0);
    // 1 day, 5 hours and 30 minutes. TotalHours() gives the whole span as 29.5, while Days(),
    // Hours() and Minutes() give its separate parts.
    TimeSpan d = a - b;
    EXPECT_EQ(d.TotalHours(), 29.5);
    EXPECT_EQ(d.Days(), 1);
    EXPECT_EQ(d.Hours(), 5);
    EXPECT_EQ(d.Minutes(), 30);
    EXPECT_EQ(b + d, a);
    EXPECT_EQ(a.AddSeconds(1.5) - a, TimeSpan::FromMilliseconds(1500));
    EXPECT_EQ(a.AddDays(-1).Day(), 4);
    EXPECT_EQ(a.Add(TimeSpan(1, 0, 0, 0)).DayOfWeek(), DayOfWeek::Wednesday);
    // An offset too large for the range stops at the limit and does not wrap round.
    EXPECT_EQ(a.AddSeconds(-1e300), DateTime::MinValue());

    struct MonthCase {
        DateTime from;
        int months;
        DateTime expected;
    };
    // AddMonths keeps the day where it can and otherwise uses the last day of the target month: 31
    // January plus one month is 29 February in 2024 but 28 February in 2023. The time of day is
    // kept, and -13 months crosses two year ends.
    const MonthCase months[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31, 10, 0, 0), -1, DateTime(2024, 2, 29, 10, 0, 0)},
        {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
    };
    for (const auto& m : months) EXPECT_EQ(m.from.AddMonths(m.months), m.expected) << m.months;
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

    // 90061.5 s is 86400 + 3600 + 60 + 1.5. For a negative span each part carries the sign, so the
    // parts still add up to the total.
    TimeSpan neg = TimeSpan::FromSeconds(-90061.5);
    EXPECT_EQ(neg.Days(), -1);
    EXPECT_EQ(neg.Hours(), -1);
    EXPECT_EQ(neg.Minutes(), -1);
    EXPECT_EQ(neg.Seconds(), -1);
    EXPECT_EQ(neg.Milliseconds(), -500);
    EXPECT_EQ(neg.Duration().TotalSeconds(), 90061.5);
}

TEST(TimeSpan, CheckedConversionAndText) {
    // The Try forms return nothing for NaN, infinity and overflow, whereas FromSeconds below
    // settles on MaxValue for a number that is too large.
    EXPECT_FALSE(TimeSpan::TryFromSeconds(std::nan("")).has_value());
    EXPECT_FALSE(TimeSpan::TryFromSeconds(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(TimeSpan::TryFromSeconds(1e300).has_value());
    // A signed 64-bit tick count holds about 10,675,199.1 days, so these two values lie on either
    // side of the limit.
    EXPECT_FALSE(TimeSpan::TryFromDays(10'675'200.0).has_value());
    EXPECT_TRUE(TimeSpan::TryFromDays(10'675'198.0).has_value());
    // The second argument is the unit to round to: 1000.6 ms becomes 1001 ms.
    EXPECT_EQ(TimeSpan::TryFromSeconds(1.0006, TimeSpan::TicksPerMillisecond)->Ticks(), 1001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());

    // The fraction has seven digits because a tick is a ten-millionth of a second, so 5 ms prints
    // as 0050000.
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    EXPECT_EQ((-TimeSpan(0, 1, 30)).ToString(), "-00:01:30");
    // The short form leaves out zero days and the hour's leading zero; the long form "G" prints
    // days and all seven fraction digits. In a custom format the separators have to be escaped.
    EXPECT_EQ(TimeSpan(0, 1, 30).ToString("g"), "0:01:30");
    EXPECT_EQ(TimeSpan(2, 3, 4, 5, 600).ToString("G"), "2:03:04:05.6000000");
    EXPECT_EQ(TimeSpan(2, 3, 4, 5, 600).ToString("d\\.hh\\:mm\\:ss\\.fff"), "2.03:04:05.600");
}

TEST(DateTime, FileTimes) {
    EXPECT_EQ(DateTime::FromFileTimeUtc(0), DateTime(1601, 1, 1));
    EXPECT_EQ(DateTime::FromFileTimeUtc(0)->Kind(), DateTimeKind::Utc);
    // File times count ticks from 1601, and 1970 lies 134,774 days later.
    EXPECT_EQ(DateTime(1970, 1, 1, DateTimeKind::Utc).ToFileTimeUtc(), 116444736000000000);
    const int64_t stored = 133000000000000000;
    auto date = DateTime::FromFileTimeUtc(stored);
    ASSERT_TRUE(date.has_value());
    // The stored value is 153,935 whole days plus 16,000 seconds, and 16,000 s is 04:26:40.
    EXPECT_EQ(*date, DateTime(2022, 6, 18, 4, 26, 40));
    EXPECT_EQ(date->ToFileTimeUtc(), stored);

    EXPECT_FALSE(DateTime::FromFileTimeUtc(-1).has_value());
    // One tick more than the largest file time whose sum with the 1601 epoch still fits in a
    // DateTime.
    EXPECT_FALSE(DateTime::FromFileTimeUtc(DateTime::MaxTicks - DateTime::FileTimeEpochTicks + 1).has_value());
    EXPECT_FALSE(DateTime(1600, 12, 31, 23, 59, 59, DateTimeKind::Utc).ToFileTimeUtc().has_value());
}

// Pins the local zone for one test and puts the environment's back afterwards.
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string, because the pointer from getenv may not survive a later setenv.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    // TZ is put back before ResetLocal(), so that a zone looked up afterwards comes from the
    // restored value. Clearing the provider keeps a fake clock from reaching later tests.
    void TearDown() override {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        TimeZone::ResetLocal();
        WallClock::SetProvider({});
    }
    std::optional<std::string> savedTz_;
};

TEST_F(LocalZone, FixedOffsetConversions) {
    TimeZone::SetLocal(TimeZone::Fixed(TimeSpan(2, 0, 0)));
    const DateTime utc(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local, DateTime(2024, 3, 5, 14, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 3, 5, 12, 0, 0).ToLocalTime().Hour(), 14);      // Unspecified counts as UTC here
    EXPECT_EQ(DateTime(2024, 3, 5, 12, 0, 0).ToUniversalTime().Hour(), 10);  // and as local here
    // A file time is always a UTC count, so the local and the UTC form of one instant give the
    // same number.
    EXPECT_EQ(local.ToFileTimeUtc(), utc.ToFileTimeUtc());
    EXPECT_EQ(DateTime::FromFileTime(*utc.ToFileTimeUtc()), local);
    EXPECT_EQ(local.ToString("zzz", Culture::EnGB()), "+02:00");
    EXPECT_EQ(local.ToString("o", Culture::EnGB()), "2024-03-05T14:00:00.0000000+02:00");

    // The provider supplies UTC ticks. At 23:30 the two-hour offset crosses midnight, so Now() and
    // Today() must both fall on the 6th while UtcNow() stays on the 5th.
    WallClock::SetProvider([] { return DateTime(2024, 3, 5, 23, 30, 0).Ticks(); });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 23, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 1, 30, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));
    // An empty provider brings the real clock back, so only a lower bound on the year can be
    // checked.
    WallClock::SetProvider({});
    EXPECT_GE(DateTime::UtcNow().Year(), 2024);
}

TEST_F(LocalZone, DaylightSavingThroughTheCLibrary) {
    // In this POSIX form the sign is reversed: CET-1 is one hour ahead of UTC. Summer time runs
    // from the last Sunday of March, at 02:00 by default, to the last Sunday of October at 03:00.
    // Spelling the rules out avoids depending on an installed zone database.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    TimeZone::ResetLocal();
    const DateTime summer(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc), winter(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(summer.ToLocalTime().Hour(), 14);
    // A UTC value is judged by the local zone at that instant, so it agrees with its converted
    // form on the next line.
    EXPECT_TRUE(summer.IsDaylightSavingTime());
    EXPECT_TRUE(summer.ToLocalTime().IsDaylightSavingTime());
    EXPECT_EQ(winter.ToLocalTime().Hour(), 13);
    EXPECT_FALSE(winter.ToLocalTime().IsDaylightSavingTime());
    // 02:30 on the last Sunday of March never happens; the offset before the change applies.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 3, 31, 1, 30, 0));
    // 02:30 on the last Sunday of October happens twice; it is read as standard time.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 10, 27, 1, 30, 0));
    // June would be summer time under the rule, yet the expected shift is only one hour: dates
    // this old get the standard offset.
    EXPECT_EQ(DateTime(1850, 6, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 1);
}

TEST(DateTime, Formats) {
    const DateTime t(2024, 3, 5, 7, 8, 9, 45);
    const Culture& gb = Culture::EnGB();
    const Culture& us = Culture::EnUS();
    struct Case {
        DateTime value;
        const char* format;
        const Culture* culture;
        const char* expected;
    };
    // A single letter names a standard pattern and a leading % makes it a custom one, so "d" gives
    // 05/03/2024 but "%d" gives 5. FFF drops trailing zeros, and the dot before it too when
    // nothing is left. Text in quotes is copied as it stands, which keeps the D of 'Day' from
    // being read as a pattern.
    const Case cases[] = {
        {t, "dd/MM/yyyy ", &gb, "05/03/2024 "},
        {t, "HH:mm:ss", &gb, "07:08:09"},
        {t, "fff", &gb, "045"},
        {t, "d", &gb, "05/03/2024"},
        {t, "d", &us, "3/5/2024"},
        {t, "", &gb, "05/03/2024 07:08:09"},
        {t, "T", &us, "7:08:09 AM"},
        {t, "t", &gb, "07:08"},
        {t, "yy", &gb, "24"},
        {t, "%d", &gb, "5"},
        {t, "%M", &gb, "3"},
        {t, "hh tt", &gb, "07 am"},
        {DateTime(2024, 3, 5, 19, 0, 0), "h tt", &us, "7 PM"},
        {DateTime(2024, 3, 5, 0, 5, 0), "h:mm t", &us, "12:05 A"},
        {t, "dddd d MMMM yyyy", &gb, "Tuesday 5 March 2024"},
        {DateTime(2024, 9, 1), "MMM", &gb, "Sept"},
        {t, "D", &us, "Tuesday, March 5, 2024"},
        {t, "s", &gb, "2024-03-05T07:08:09"},
        {t.SpecifyKind(DateTimeKind::Utc), "o", &gb, "2024-03-05T07:08:09.0450000Z"},
        {t, "yyyy-MM-dd HH:mm:ss.FFF", &gb, "2024-03-05 07:08:09.045"},
        {DateTime(2024, 3, 5, 7, 8, 9), "HH:mm:ss.FFF", &gb, "07:08:09"},
        {t, "'Day' d", &gb, "Day 5"},
        {DateTime(12, 1, 1), "yyyy", &gb, "0012"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format, *c.culture), c.expected) << c.format;

    // Works on a copy, because gb refers to the shared British culture.
    Culture dotted = gb;
    dotted.dateSeparator = ".";
    EXPECT_EQ(t.ToString("dd/MM/yyyy", dotted), "05.03.2024");  // '/' is the culture's separator
}

TEST(DateTime, ParsesIso8601) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // An offset is taken off to reach UTC, so 12:00+01:00 is 11:00 and 00:30-0130 is 02:00; the
    // colon in it is optional. Text with neither Z nor an offset stays Unspecified and is not
    // shifted.
    const Case good[] = {
        {"2024-03-05T12:00:00Z", DateTime(2024, 3, 5, 12, 0, 0), DateTimeKind::Utc},
        {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"2024-03-05T12:00:00+01:00", DateTime(2024, 3, 5, 11, 0, 0), DateTimeKind::Utc},
        {"2024-03-05T00:30-0130", DateTime(2024, 3, 5, 2, 0, 0), DateTimeKind::Utc},
        {"2024-03-05 12:00", DateTime(2024, 3, 5, 12, 0, 0), DateTimeKind::Unspecified},
        {"2024-03-05T12:00:00.5Z", DateTime(2024, 3, 5, 12, 0, 0, 500), DateTimeKind::Utc},
    };
    for (const auto& c : good) {
        auto parsed = DateTime::ParseIso8601(c.text);
        // Stops here on failure, since the checks below dereference the result.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
    // Among the refusals are one-digit fields, a day that February lacks, hour 25, text after the
    // Z, a T with no time behind it and an offset of a single digit.
    for (const char* bad : {"", "2024-3-5", "2024-02-30", "2024-03-05T25:00", "2024-03-05T12:00:00Zjunk",
                            "2024-03-05T", "05/03/2024", "2024-03-05T12:00:00+1"}) {
        EXPECT_FALSE(DateTime::ParseIso8601(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace vk

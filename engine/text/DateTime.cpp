// Dates: the proleptic Gregorian calendar over ticks, zone conversion, file times, .NET formats and ISO 8601.
#include "engine/text/DateTime.h"

#include <algorithm>

#include "engine/text/TimeZone.h"
#include "engine/text/WallClock.h"

namespace vk {
namespace {

// Days between 1970-01-01 and a civil date (H. Hinnant's algorithm; exact for every year).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end. 2024-02-29 becomes year 2023, day 365 of that year, and the
    // result is 19782.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 to round down: year -1
    // belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
    // 61 and so on.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Tick 0 is the start of 0001-01-01, so subtracting this turns days since 1970 into days since
// tick 0.
constexpr int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1);  // -719162

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil, fed with whole days since 0001-01-01. Day 0 gives z = 306, day 306 of
// the March-based year 0, which is month 10 counted from March; that maps back to 1 January of
// year 1.
Civil CivilFromDays(int64_t daysSince0001) {
    int64_t z = daysSince0001 + kDaysTo0001 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days so that dividing by 365 gives the right year. The last
    // one matters only on the final day of an era: 146096 - 100 + 4 - 1 = 145999 gives year 399,
    // where 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

int64_t Clamp(int64_t ticks) { return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks); }

// Does no checking of its own; callers run Valid on the parts first.
int64_t TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return (DaysFromCivil(year, month, day) - kDaysTo0001) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// Second 60 is refused, so leap seconds cannot be represented.
bool Valid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
}

// Invalid parts become MinTicks, which looks the same as a real 0001-01-01. Use TryCreate where
// the caller has to tell the two apart.
int64_t FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (!Valid(year, month, day, hour, minute, second, millisecond)) return DateTime::MinTicks;
    return TicksOf(year, month, day, hour, minute, second, millisecond);
}

// ---- Formatting ----

std::string Pad(int64_t v, int width) {
    bool negative = v < 0;
    std::string s = std::to_string(negative ? -v : v);
    // Width is a minimum and excludes the sign: Pad(2024, 2) stays "2024" and Pad(-5, 2) gives
    // "-05".
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), '0');
    return negative ? "-" + s : s;
}

std::string FirstCodePoint(const std::string& s) {
    if (s.empty()) return s;
    auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte of a UTF-8 sequence tells its length, so a one-letter designator in a
    // non-Latin script is not cut in the middle of a character.
    size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return s.substr(0, len);
}

std::string Offset(TimeSpan offset, int count) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign is taken before hours and minutes are split, otherwise both parts would carry it.
    // An offset of -210 minutes gives "-3", "-03" or "-03:30" for counts 1, 2 and 3, and -30
    // minutes still shows its minus as "-00:30".
    std::string sign = minutes < 0 ? "-" : "+";
    if (minutes < 0) minutes = -minutes;
    if (count == 1) return sign + std::to_string(minutes / 60);
    if (count == 2) return sign + Pad(minutes / 60, 2);
    return sign + Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
}

std::string Custom(const DateTime& dt, std::string_view f, const Culture& c) {
    std::string out;
    const int64_t ticks = dt.Ticks();
    // A lambda, so the time zone is looked up only when the pattern has a z or K that needs it. An
    // Unspecified time is treated as local here.
    auto zoneOffset = [&]() {
        if (dt.Kind() == DateTimeKind::Utc) return TimeSpan();
        return TimeZone::Local()->UtcOffsetAtLocal(ticks);
    };
    for (size_t i = 0; i < f.size();) {
        char ch = f[i];
        if (ch == '\'' || ch == '"') {
            // A backslash works inside quotes too, and a missing closing quote makes the rest
            // literal; end + 1 then lies past the end and stops the loop.
            size_t end = i + 1;
            while (end < f.size() && f[end] != ch) {
                if (f[end] == '\\' && end + 1 < f.size()) {
                    out += f[end + 1];
                    end += 2;
                    continue;
                }
                out += f[end++];
            }
            i = end + 1;
            continue;
        }
        // Writes the next character untouched, which is how the escapes made by Culture::FromName
        // get through. A backslash at the very end writes nothing.
        if (ch == '\\') {
            if (i + 1 < f.size()) out += f[i + 1];
            i += 2;
            continue;
        }
        if (ch == '%') {  // "%d": the next letter alone, as a custom specifier
            ++i;
            continue;
        }
        if (ch == ':') {
            out += c.timeSeparator;
            ++i;
            continue;
        }
        if (ch == '/') {
            out += c.dateSeparator;
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < f.size() && f[i + n] == ch) ++n;
        const int count = int(n);
        switch (ch) {
            case 'd':
                if (count <= 2) out += Pad(dt.Day(), count);
                else if (count == 3) out += c.abbreviatedDayNames[size_t(dt.DayOfWeek())];
                else out += c.dayNames[size_t(dt.DayOfWeek())];
                break;
            case 'M':
                if (count <= 2) out += Pad(dt.Month(), count);
                else if (count == 3) out += c.abbreviatedMonthNames[size_t(dt.Month() - 1)];
                else out += c.monthNames[size_t(dt.Month() - 1)];
                break;
            case 'y':
                // One or two letters give the year within its century, so 2005 is "5" or "05".
                // Longer runs give the full year padded to that length, so year 33 under "yyyy" is
                // "0033".
                out += count <= 2 ? Pad(dt.Year() % 100, count) : Pad(dt.Year(), count);
                break;
            case 'h': {
                // Both 0 and 12 leave remainder 0 and are written as 12; 13 becomes 1.
                int h = dt.Hour() % 12;
                out += Pad(h == 0 ? 12 : h, count >= 2 ? 2 : 1);
                break;
            }
            case 'H': out += Pad(dt.Hour(), count >= 2 ? 2 : 1); break;
            case 'm': out += Pad(dt.Minute(), count >= 2 ? 2 : 1); break;
            case 's': out += Pad(dt.Second(), count >= 2 ? 2 : 1); break;
            case 'f':
            case 'F': {
                int digits = std::min(count, 7);
                // The fraction is padded to seven digits first and then cut, not rounded: 50 ms is
                // 0500000, so "ff" gives "05". Without the padding its leading zero would be lost.
                std::string frac = Pad(ticks % TimeSpan::TicksPerSecond, 7).substr(0, size_t(digits));
                if (ch == 'F') {
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                    // When F has no digits left, the dot before it goes as well, so "ss.FFF" at a
                    // whole second prints only the seconds.
                    if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += frac;
                break;
            }
            case 't': {
                const std::string& d = dt.Hour() < 12 ? c.amDesignator : c.pmDesignator;
                out += count == 1 ? FirstCodePoint(d) : d;
                break;
            }
            case 'z': out += Offset(zoneOffset(), std::min(count, 3)); break;
            case 'K':
                // An Unspecified time writes nothing for K, since it has no known relation to UTC.
                if (dt.Kind() == DateTimeKind::Utc) out += "Z";
                else if (dt.Kind() == DateTimeKind::Local) out += Offset(zoneOffset(), 3);
                break;
            case 'g': out += "A.D."; break;
            // Blanks, punctuation, unknown letters and the bytes of non-ASCII text are copied as
            // they are.
            default: out.append(f.substr(i, n)); break;
        }
        i += n;
    }
    return out;
}

}  // namespace

// Ticks outside the supported range are pulled to its nearest end, so every DateTime made here has
// a date that CivilFromDays can express within years 1 to 9999.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(FromParts(year, month, day, 0, 0, 0, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(FromParts(year, month, day, hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(FromParts(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (!Valid(year, month, day, hour, minute, second, millisecond)) return std::nullopt;
    return DateTime(TicksOf(year, month, day, hour, minute, second, millisecond), kind);
}

DateTime DateTime::UtcNow() { return DateTime(WallClock::UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

// Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 for a bad month also keeps the index below within the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }

int DateTime::DayOfYear() const {
    int64_t days = ticks_ / TimeSpan::TicksPerDay;
    int year = CivilFromDays(days).year;
    // Both day counts start at 0001-01-01, so 1 January differs by 0 and becomes day 1; 1 March
    // 2024 is day 61.
    return int(days - (DaysFromCivil(year, 1, 1) - kDaysTo0001)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    int64_t r = 0;
    // Saturates when the 64-bit sum itself overflows, using the span's sign for the direction. A
    // sum that fits but leaves the calendar is clamped by the constructor.
    if (__builtin_add_overflow(ticks_, span.Ticks(), &r)) r = span.Ticks() > 0 ? MaxTicks : MinTicks;
    return DateTime(r, kind_);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilFromDays(ticks_ / TimeSpan::TicksPerDay);
    // Months are counted in one 64-bit line, so large arguments cannot overflow. 2024-01-31 plus
    // one month is 2024 * 12 + 0 + 1 = 24289, which splits into 2024 and February, and the day is
    // then cut to 29.
    int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
    // Rounds down for negative totals so that the month stays within 1 to 12: a total of -1 is
    // year -1, December.
    int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    int month = int(total - year * 12) + 1;
    if (year < 1) return DateTime(MinTicks, kind_);
    if (year > 9999) return DateTime(MaxTicks, kind_);
    // Cutting the day makes the step irreversible: 31 January plus one month and minus one month
    // is 29 January in 2024. The time of day is kept.
    int day = std::min(c.day, DaysInMonth(int(year), month));
    return DateTime((DaysFromCivil(year, month, day) - kDaysTo0001) * TimeSpan::TicksPerDay +
                        ticks_ % TimeSpan::TicksPerDay,
                    kind_);
}

DateTime DateTime::ToUniversalTime() const { return ToUniversalTime(*TimeZone::Local()); }
DateTime DateTime::ToLocalTime() const { return ToLocalTime(*TimeZone::Local()); }

DateTime DateTime::ToUniversalTime(const TimeZone& zone) const {
    // Only Utc is left alone; an Unspecified time is read as local in the given zone.
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(zone.LocalToUtc(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(const TimeZone& zone) const {
    // Here an Unspecified time is read as UTC, the opposite of ToUniversalTime. Converting one
    // without setting its kind first therefore shifts it in either direction.
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(zone.UtcToLocal(ticks_), DateTimeKind::Local);
}

bool DateTime::IsDaylightSavingTime() const {
    auto zone = TimeZone::Local();
    if (kind_ == DateTimeKind::Utc) return zone->IsDaylightSavingAtUtc(ticks_);
    return zone->IsDaylightSavingAtLocal(ticks_);
}

std::optional<int64_t> DateTime::ToFileTimeUtc() const {
    // Only Local is converted; Unspecified ticks are taken as UTC already. ToFileTime goes through
    // ToUniversalTime first and so reads the same value as local, which makes the two differ by
    // the zone's offset.
    int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    if (utc < FileTimeEpochTicks) return std::nullopt;
    return utc - FileTimeEpochTicks;
}

std::optional<int64_t> DateTime::ToFileTime() const { return ToUniversalTime().ToFileTimeUtc(); }

std::optional<DateTime> DateTime::FromFileTimeUtc(int64_t fileTime) {
    // The limit is tested by subtracting from MaxTicks, because adding the epoch to a huge file
    // time first could overflow.
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks) return std::nullopt;
    return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::FromFileTime(int64_t fileTime) {
    auto utc = FromFileTimeUtc(fileTime);
    if (!utc) return std::nullopt;
    return utc->ToLocalTime();
}

std::string DateTime::ToString(std::string_view format, const Culture& c) const {
    // A single character is looked up as a standard format, and an empty string means G. A letter
    // not in the list falls through to Custom, so "H" gives the hour; a custom lone day needs
    // "%d", since "d" is the short date.
    if (format.size() <= 1) {
        const Culture& inv = Culture::Invariant();
        switch (format.empty() ? 'G' : format[0]) {
            case 'd': return Custom(*this, c.shortDatePattern, c);
            case 'D': return Custom(*this, c.longDatePattern, c);
            case 't': return Custom(*this, c.shortTimePattern, c);
            case 'T': return Custom(*this, c.longTimePattern, c);
            case 'f': return Custom(*this, c.longDatePattern + " " + c.shortTimePattern, c);
            case 'F': return Custom(*this, c.FullDateTimePattern(), c);
            case 'g': return Custom(*this, c.shortDatePattern + " " + c.shortTimePattern, c);
            case 'G': return Custom(*this, c.shortDatePattern + " " + c.longTimePattern, c);
            case 'M':
            case 'm': return Custom(*this, c.monthDayPattern, c);
            case 'Y':
            case 'y': return Custom(*this, c.yearMonthPattern, c);
            // The fixed formats quote their separators and use the invariant names, so the
            // caller's culture cannot change them. In u and r the Z and GMT are plain text added
            // without converting the time; U is the one that converts to UTC first.
            case 's': return Custom(*this, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", inv);
            case 'o':
            case 'O': return Custom(*this, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", inv);
            case 'u': return Custom(*this, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", inv);
            case 'U': return Custom(ToUniversalTime(), c.FullDateTimePattern(), c);
            case 'R':
            case 'r': return Custom(*this, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", inv);
            default: break;
        }
    }
    return Custom(*this, format, c);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    size_t i = 0;
    // Reads exactly the given number of digits and moves i only on success, so a failed read
    // leaves both the position and out untouched.
    auto digits = [&](int count, int& out) {
        if (i + size_t(count) > s.size()) return false;
        int v = 0;
        for (int k = 0; k < count; ++k) {
            char ch = s[i + size_t(k)];
            if (ch < '0' || ch > '9') return false;
            v = v * 10 + (ch - '0');
        }
        out = v;
        i += size_t(count);
        return true;
    };
    // Consumes the character only when it matches, which lets optional parts be probed without
    // backtracking.
    auto expect = [&](char ch) {
        if (i < s.size() && s[i] == ch) {
            ++i;
            return true;
        }
        return false;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day)) return std::nullopt;
    std::optional<TimeSpan> offset;
    // A date alone is accepted and means midnight. Once a time begins, hour and minute are
    // required while the seconds may be missing.
    if (i < s.size()) {
        if (s[i] != 'T' && s[i] != 't' && s[i] != ' ') return std::nullopt;
        ++i;
        if (!digits(2, hour) || !expect(':') || !digits(2, minute)) return std::nullopt;
        if (expect(':')) {
            if (!digits(2, second)) return std::nullopt;
            if (expect('.') || expect(',')) {
                // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 + 5 *
                // 100000 = 2500000 ticks. The sum always stays below one second.
                int64_t scale = TimeSpan::TicksPerSecond;
                size_t start = i;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                    scale /= 10;
                    fraction += (s[i] - '0') * scale;  // digits past the seventh add nothing
                    ++i;
                }
                // A dot or comma with no digit after it is rejected.
                if (i == start) return std::nullopt;
            }
        }
        if (i < s.size()) {
            if (s[i] == 'Z' || s[i] == 'z') {
                ++i;
                offset = TimeSpan();
            } else if (s[i] == '+' || s[i] == '-') {
                int sign = s[i] == '-' ? -1 : 1;
                ++i;
                int oh = 0, om = 0;
                if (!digits(2, oh)) return std::nullopt;
                // Accepts "+05:30", "+0530" and "+05"; after a colon the minutes are required.
                if (expect(':')) {
                    if (!digits(2, om)) return std::nullopt;
                } else if (i < s.size()) {
                    if (!digits(2, om)) return std::nullopt;
                }
                if (oh > 14 || om > 59) return std::nullopt;
                offset = TimeSpan(sign * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute));
            }
        }
    }
    // Anything left over, such as a letter after the time, makes the whole text invalid.
    if (i != s.size()) return std::nullopt;
    // The digits so far were checked only for form; TryCreate applies the calendar, refusing
    // 2023-02-29 or hour 24.
    auto dt = TryCreate(year, month, day, hour, minute, second, 0);
    if (!dt) return std::nullopt;
    int64_t ticks = dt->Ticks() + fraction;
    if (!offset) return DateTime(ticks, DateTimeKind::Unspecified);
    // The written time is UTC plus the offset, so the offset is subtracted: 10:00+02:00 is 08:00
    // UTC. The original offset is not kept.
    int64_t utc = ticks - offset->Ticks();
    // Checked here because the constructor would clamp silently: 0001-01-01T00:00+01:00 lies an
    // hour before the first tick and must fail instead.
    if (utc < MinTicks || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc);
}

}  // namespace vk

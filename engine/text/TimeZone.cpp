// Time zones: fixed offsets, function-backed zones, the C library's TZ zone, and local wall-time resolution.
#include "engine/text/TimeZone.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "engine/text/DateTime.h"

namespace vk {
namespace {

// Supplies zones with a constant offset, zones backed by functions and the C library's zone, all
// answering for a UTC instant. The base class derives the reverse question, the offset at a local
// wall time, by probing those answers around the time and checking which offset is consistent. The
// process-wide local zone sits behind a mutex, is made on first use and is handed out as a shared
// pointer, so a caller's zone stays alive when another is set.
class FixedZone final : public TimeZone {
public:
    FixedZone(TimeSpan offset, std::string id) : offset_(offset), id_(std::move(id)) {}
    TimeSpan UtcOffsetAtUtc(int64_t) const override { return offset_; }
    std::string Id() const override { return id_; }

private:
    TimeSpan offset_;
    std::string id_;
};

class FunctionZone final : public TimeZone {
public:
    FunctionZone(std::function<TimeSpan(int64_t)> offset, std::string id, std::function<bool(int64_t)> isDst)
        : offset_(std::move(offset)), id_(std::move(id)), isDst_(std::move(isDst)) {}
    // Calling an empty std::function throws, so a missing offset function counts as UTC and a
    // missing isDst as no daylight saving.
    TimeSpan UtcOffsetAtUtc(int64_t utc) const override { return offset_ ? offset_(utc) : TimeSpan(); }
    bool IsDaylightSavingAtUtc(int64_t utc) const override { return isDst_ && isDst_(utc); }
    std::string Id() const override { return id_; }

private:
    std::function<TimeSpan(int64_t)> offset_;
    std::string id_;
    std::function<bool(int64_t)> isDst_;
};

class SystemZone final : public TimeZone {
public:
    SystemZone() {
        tzset();  // localtime_r need not read TZ again by itself
        const char* tz = std::getenv("TZ");
        // The name is copied because later changes to the environment can invalidate the pointer
        // from getenv.
        id_ = tz && *tz ? tz : "localtime";
    }
    TimeSpan UtcOffsetAtUtc(int64_t utc) const override {
        std::tm t{};
        // localtime_r fails when the year does not fit in std::tm; the offset is then zero.
        if (!Convert(utc, t)) return TimeSpan();
        return TimeSpan(int64_t(t.tm_gmtoff) * TimeSpan::TicksPerSecond);
    }
    bool IsDaylightSavingAtUtc(int64_t utc) const override {
        std::tm t{};
        // A negative tm_isdst means the library does not know, which counts as no daylight saving.
        return Convert(utc, t) && t.tm_isdst > 0;
    }
    std::string Id() const override { return id_; }

private:
    static bool Convert(int64_t utc, std::tm& out) {
        int64_t delta = utc - DateTime::UnixEpochTicks;
        int64_t seconds = delta / TimeSpan::TicksPerSecond;
        // One tick before the epoch divides to 0 with remainder -1, and the decrement makes it
        // second -1.
        if (delta % TimeSpan::TicksPerSecond < 0) --seconds;  // floor, so instants before 1970 land right
        std::time_t s = static_cast<std::time_t>(seconds);
        return localtime_r(&s, &out) != nullptr;
    }
    std::string id_;
};

struct LocalState {
    std::mutex mutex;
    std::shared_ptr<const TimeZone> zone;
};

LocalState& LocalZoneState() {
    static LocalState s;
    return s;
}

}  // namespace

TimeSpan TimeZone::UtcOffsetAtLocal(int64_t local) const {
    // Offsets in force a day either side; a local time is valid under an offset when converting back
    // with it lands on the same offset.
    TimeSpan before = UtcOffsetAtUtc(local - TimeSpan::TicksPerDay);
    TimeSpan after = UtcOffsetAtUtc(local + TimeSpan::TicksPerDay);
    auto valid = [&](TimeSpan o) { return UtcOffsetAtUtc(local - o.Ticks()) == o; };
    bool beforeValid = valid(before), afterValid = valid(after);
    // Both offsets fit, so the time occurs twice. With clocks going from +2 back to +1 at 01:00
    // UTC, local 02:30 is 00:30 UTC under +2 and 01:30 UTC under +1; the one without daylight
    // saving, +1, wins.
    if (beforeValid && afterValid && before != after) {
        bool beforeDst = IsDaylightSavingAtUtc(local - before.Ticks());
        bool afterDst = IsDaylightSavingAtUtc(local - after.Ticks());
        if (beforeDst != afterDst) return beforeDst ? after : before;
        // Daylight saving does not separate the two, so the smaller offset, which gives the later
        // UTC instant, is taken.
        return before < after ? before : after;
    }
    if (beforeValid) return before;
    if (afterValid) return after;
    // Neither fits, so the time was skipped. Going from +1 to +2 at 01:00 UTC, local 02:30 takes
    // +1 and becomes 01:30 UTC, which the clock shows as 03:30.
    return before;
}

bool TimeZone::IsDaylightSavingAtLocal(int64_t local) const {
    return IsDaylightSavingAtUtc(local - UtcOffsetAtLocal(local).Ticks());
}

std::shared_ptr<const TimeZone> TimeZone::Utc() {
    static const std::shared_ptr<const TimeZone> utc = std::make_shared<FixedZone>(TimeSpan(), "UTC");
    return utc;
}

std::shared_ptr<const TimeZone> TimeZone::Fixed(TimeSpan offset, std::string id) {
    if (id.empty()) {
        // Only whole minutes reach the name; the zone itself keeps the exact offset. Minus 330
        // minutes is named "UTC-05:30".
        int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
        int64_t m = minutes < 0 ? -minutes : minutes;
        char buf[32];
        std::snprintf(buf, sizeof buf, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+', int(m / 60), int(m % 60));
        id = buf;
    }
    return std::make_shared<FixedZone>(offset, std::move(id));
}

std::shared_ptr<const TimeZone> TimeZone::FromFunction(std::function<TimeSpan(int64_t)> offset, std::string id,
                                                       std::function<bool(int64_t)> isDst) {
    return std::make_shared<FunctionZone>(std::move(offset), std::move(id), std::move(isDst));
}

std::shared_ptr<const TimeZone> TimeZone::System() { return std::make_shared<SystemZone>(); }

std::shared_ptr<const TimeZone> TimeZone::Local() {
    LocalState& s = LocalZoneState();
    std::lock_guard lock(s.mutex);
    // Made under the lock, so threads asking for the first time at once share one zone.
    if (!s.zone) s.zone = System();
    return s.zone;
}

void TimeZone::SetLocal(std::shared_ptr<const TimeZone> zone) {
    LocalState& s = LocalZoneState();
    std::lock_guard lock(s.mutex);
    s.zone = zone ? std::move(zone) : System();
}

void TimeZone::ResetLocal() { SetLocal(nullptr); }

}  // namespace vk

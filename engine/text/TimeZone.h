// Time zones: the offset of local time from UTC at an instant, and the settable local zone.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/text/TimeSpan.h"

namespace vk {

// A zone answers one question, the offset at a UTC instant (local = UTC + offset); converting a local
// wall time back is derived from it. Ticks are DateTime ticks (100 ns since 0001-01-01).
class TimeZone {
public:
    virtual ~TimeZone() = default;

    virtual TimeSpan UtcOffsetAtUtc(int64_t utcTicks) const = 0;
    virtual bool IsDaylightSavingAtUtc(int64_t utcTicks) const { return false; }
    virtual std::string Id() const = 0;

    // The offset that applies to a local wall time. A time that occurs twice (clocks going back) is
    // taken as standard time, as .NET does; a time that never occurs (clocks going forward) takes
    // the offset in force before the change.
    TimeSpan UtcOffsetAtLocal(int64_t localTicks) const;
    bool IsDaylightSavingAtLocal(int64_t localTicks) const;
    int64_t LocalToUtc(int64_t localTicks) const { return localTicks - UtcOffsetAtLocal(localTicks).Ticks(); }
    int64_t UtcToLocal(int64_t utcTicks) const { return utcTicks + UtcOffsetAtUtc(utcTicks).Ticks(); }

    static std::shared_ptr<const TimeZone> Utc();
    static std::shared_ptr<const TimeZone> Fixed(TimeSpan offset, std::string id = {});
    // A zone backed by a function, e.g. engine/core's virtual clock; no daylight saving is reported
    // unless `isDst` is given.
    static std::shared_ptr<const TimeZone> FromFunction(std::function<TimeSpan(int64_t utcTicks)> offset,
                                                        std::string id = "custom",
                                                        std::function<bool(int64_t utcTicks)> isDst = {});
    // The C library's zone from the TZ environment variable (tzset, localtime_r). The variable is
    // read when the zone is made: after changing TZ, make a new one (or call ResetLocal).
    static std::shared_ptr<const TimeZone> System();

    // The zone that DateTime's local conversions use: System() unless one was set.
    static std::shared_ptr<const TimeZone> Local();
    static void SetLocal(std::shared_ptr<const TimeZone> zone);
    // Back to a fresh System() zone, reading TZ again.
    static void ResetLocal();
};

}  // namespace vk

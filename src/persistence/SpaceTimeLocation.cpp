// Places in time: constructors, the destination check and the display texts with their real-time refresh.
#include "src/persistence/SpaceTimeLocation.h"

// Fixing the date turns real time off, so the display methods show this date and never replace it
// with the clock.
SpaceTimeLocation::SpaceTimeLocation(const vk::DateTime& date, const AstroBodyData* body, double x, double y,
                                     double z, float ex, float ey, float ez, const std::string& sceneName)
    : useRealTime(false), location(body, x, y, z, ex, ey, ez, sceneName), dateTime(date) {}

SpaceTimeLocation::SpaceTimeLocation(const AstroBodyData* body, double x, double y, double z, float ex, float ey,
                                     float ez, const std::string& sceneName)
    : useRealTime(true), location(body, x, y, z, ex, ey, ez, sceneName), dateTime(0) {}

// A place in real time has date value 0 until a display method has stored the clock, so it does
// not pass before then, even with a named location.
bool SpaceTimeLocation::ValidDestionation() const { return dateTime.value != 0 && !location.name.empty(); }

void SpaceTimeLocation::AppendTo(std::string& out) {
    // Displaying changes the object: the stored date moves to now, which also affects operator==
    // and what is saved afterwards.
    if (useRealTime) SetDateTime(vk::DateTime::UtcNow());
    // Shown in local time, with the date in the device's format but the time always as 24 hours.
    // ToStringNoLines shows UTC instead, so the two can differ by hours for one place.
    const vk::DateTime local = DateTime().ToLocalTime();
    out += local.ToString("d", vk::Culture::Device());
    out += " ";
    out += local.ToString("HH:mm:ss", vk::Culture::EnGB());
    out += "\n";
    location.AppendTo(out);
}

std::string SpaceTimeLocation::ToString() {
    std::string out;
    AppendTo(out);
    return out;
}

std::string SpaceTimeLocation::ToStringNoLines() {
    if (useRealTime) SetDateTime(vk::DateTime::UtcNow());
    const vk::DateTime utc = DateTime();
    const vk::Culture& gb = vk::Culture::EnGB();
    return utc.ToString("dd/MM/yyyy ", gb) + " - " + utc.ToString("HH:mm:ss", gb) + location.ToStringNoLines();
}

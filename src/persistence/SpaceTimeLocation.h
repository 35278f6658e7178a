// A place and a time: either the stored date or, with useRealTime, the current time.
#pragma once
#include <string>
#include "engine/text/DateTime.h"
#include "src/persistence/JsonDateTime.h"
#include "src/persistence/Location.h"

class SpaceTimeLocation {
public:
    bool useRealTime = false;
    Location location;
    JsonDateTime dateTime;

    SpaceTimeLocation() = default;
    // Deep copy (the location is a value, so a plain copy is already deep).
    SpaceTimeLocation(const SpaceTimeLocation& other) = default;
    SpaceTimeLocation& operator=(const SpaceTimeLocation& other) = default;
    // A place at a fixed date.
    SpaceTimeLocation(const vk::DateTime& date, const AstroBodyData* body, double x, double y, double z, float ex,
                      float ey, float ez, const std::string& sceneName);
    // A place in real time (date value 0 until it is displayed).
    SpaceTimeLocation(const AstroBodyData* body, double x, double y, double z, float ex, float ey, float ez,
                      const std::string& sceneName);

    // The stored date as a UTC date; setting stores its file time.
    vk::DateTime DateTime() const { return dateTime; }
    void SetDateTime(const vk::DateTime& date) { dateTime = JsonDateTime(date); }

    // The misspelling is the established name of this check.
    bool ValidDestionation() const;

    // Both refresh the stored date to the current UTC time first when useRealTime is set.
    std::string ToString();
    // ToString's text appended to the caller's buffer.
    void AppendTo(std::string& out);
    std::string ToStringNoLines();

    bool operator==(const SpaceTimeLocation&) const = default;
};

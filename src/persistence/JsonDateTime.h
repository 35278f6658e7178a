// A date stored in the save as a UTC file time: 100-ns intervals since 1601-01-01 00:00:00 UTC.
#pragma once
#include <cstdint>
#include "engine/text/DateTime.h"

struct JsonDateTime {
    // 0 stands for 1601-01-01 00:00:00 UTC and marks a place without a date.
    int64_t value = 0;

    JsonDateTime() = default;
    explicit JsonDateTime(int64_t fileTime) : value(fileTime) {}
    // Local dates are converted to UTC first; Unspecified counts as UTC. A date before 1601 has no
    // file time: it is logged as an error and stored as 0.
    JsonDateTime(const vk::DateTime& date);
    // A UTC date.
    operator vk::DateTime() const;
    vk::DateTime ToDateTime() const { return *this; }

    bool operator==(const JsonDateTime&) const = default;
};

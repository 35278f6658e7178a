// Conversions between save-file dates (UTC file times) and engine dates.
#include "src/persistence/JsonDateTime.h"
#include "engine/core/Log.h"

JsonDateTime::JsonDateTime(const vk::DateTime& date) {
    if (auto ft = date.ToFileTimeUtc()) {
        value = *ft;
    } else {
        vk::Log::Error("Date before 1601-01-01 cannot be stored");
        value = 0;
    }
}

JsonDateTime::operator vk::DateTime() const {
    if (auto d = vk::DateTime::FromFileTimeUtc(value)) return *d;
    // Negative file times (only from a hand-edited save) read as the earliest storable date.
    return vk::DateTime(vk::DateTime::FileTimeEpochTicks, vk::DateTimeKind::Utc);
}

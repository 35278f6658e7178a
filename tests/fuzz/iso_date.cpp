// Fuzz target: any text as an ISO 8601 date. A date that reads lies in the calendar's range, and its
// round-trip text reads back as the same instant.
#include <cstdint>
#include <string_view>
#include "engine/text/Culture.h"
#include "engine/text/DateTime.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = vk::DateTime::ParseIso8601(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    FUZZ_CHECK(parsed->Ticks() >= vk::DateTime::MinTicks && parsed->Ticks() <= vk::DateTime::MaxTicks);
    if (parsed->Kind() == vk::DateTimeKind::Utc) {
        const auto again = vk::DateTime::ParseIso8601(parsed->ToString("o", vk::Culture::Invariant()));
        FUZZ_CHECK(again && again->Ticks() == parsed->Ticks());
    }
    return 0;
}

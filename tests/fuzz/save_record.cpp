// Fuzz target: any text read as the save record. What reads is finite everywhere and reads back equal.
#include <cmath>
#include <cstdint>
#include <string_view>
#include "engine/core/Log.h"
#include "src/persistence/SaveJson.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
bool Finite(const SpaceTimeLocation& p) {
    const Location& l = p.location;
    return std::isfinite(l.position.x) && std::isfinite(l.position.y) && std::isfinite(l.position.z) &&
           std::isfinite(l.eulerAngles.x) && std::isfinite(l.eulerAngles.y) && std::isfinite(l.eulerAngles.z);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vk::Log::SetEcho(false);
    auto read = ConfigFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    FUZZ_CHECK(std::isfinite(read->mainPellux) && std::isfinite(read->emergencyPellux));
    FUZZ_CHECK(read->camouflageCircuitHealth >= 0 && read->camouflageCircuitHealth <= 1);
    for (const auto* p : {&read->Future, &read->Present, &read->Past})
        if (*p) FUZZ_CHECK(Finite(**p));
    for (const auto& p : read->History) FUZZ_CHECK(Finite(p));
    for (const auto& p : read->SavedPlaces) FUZZ_CHECK(Finite(p));
    const std::string written = ConfigToJson(*read);
    auto again = ConfigFromJson(written);
    FUZZ_CHECK(again.has_value());
    // Text that is not UTF-8 is written with replacement characters, so the comparison is of what was
    // written each time.
    FUZZ_CHECK(ConfigToJson(*again) == written);
    return 0;
}

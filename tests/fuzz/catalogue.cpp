// Fuzz target: any text read as the content catalogue; what reads is written and read back the same.
#include <cstdint>
#include <string_view>
#include "engine/core/Log.h"
#include "src/persistence/SaveJson.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vk::Log::SetEcho(false);
    auto read = ExtraContentFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    const std::string written = ExtraContentToJson(*read);
    auto again = ExtraContentFromJson(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(ExtraContentToJson(*again) == written);
    return 0;
}

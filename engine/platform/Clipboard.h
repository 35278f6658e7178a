// The system clipboard for text, with an in-memory stand-in when no video system is running.
#pragma once
#include <string>
#include <string_view>

namespace vk {

struct Clipboard {
    static std::string Get();
    static void Set(std::string_view text);
};

}  // namespace vk

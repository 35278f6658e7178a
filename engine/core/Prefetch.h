// Cache hints for loops that walk objects spread over the heap: fetching the lines a later step reads.
#pragma once
#include <cstdint>

namespace vk {

// Asks for every cache line of the bytes [from, to) to be fetched; only a hint, never a fault.
inline void PrefetchSpan(const void* from, const void* to) {
    constexpr uintptr_t kLine = 64;
    const uintptr_t end = reinterpret_cast<uintptr_t>(to);
    for (uintptr_t line = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1); line < end; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace vk

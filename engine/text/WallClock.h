// The source of "now" for dates: the system clock unless another provider (engine/core's virtual clock) is set.
#pragma once
#include <cstdint>
#include <functional>

namespace vk {

class WallClock {
public:
    // Returns the current UTC time as DateTime ticks (100 ns since 0001-01-01).
    using Provider = std::function<int64_t()>;

    static int64_t UtcNowTicks();
    // An empty provider puts the system clock back.
    static void SetProvider(Provider provider);
    static int64_t SystemUtcNowTicks();
};

}  // namespace vk

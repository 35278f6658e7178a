// The settable source of the current UTC time.
#include "engine/text/WallClock.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace vk {
namespace {

// Keeps an optional provider of the current time behind a mutex and falls back to the system clock
// when none is set.
struct ClockState {
    std::mutex mutex;
    std::shared_ptr<const WallClock::Provider> provider;
};

ClockState& State() {
    static ClockState s;
    return s;
}

}  // namespace

int64_t WallClock::SystemUtcNowTicks() {
    using namespace std::chrono;
    auto sinceUnix = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
    // Moves the count from the Unix epoch to the one DateTime ticks start from, year 1.
    return 621'355'968'000'000'000 + sinceUnix.count();
}

int64_t WallClock::UtcNowTicks() {
    std::shared_ptr<const Provider> p;
    {
        ClockState& s = State();
        std::lock_guard lock(s.mutex);
        // Copying the pointer lets the provider run outside the lock, so it may call SetProvider
        // itself and stays alive if it is replaced meanwhile.
        p = s.provider;
    }
    return p ? (*p)() : SystemUtcNowTicks();
}

void WallClock::SetProvider(Provider provider) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.provider = provider ? std::make_shared<const Provider>(std::move(provider)) : nullptr;
}

}  // namespace vk

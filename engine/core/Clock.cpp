// The real clock (steady time, system UTC, the C library's local zone) and the exact virtual clock.
#include "engine/core/Clock.h"
#include <cmath>
#include <ctime>
#include <thread>

namespace vk {

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return s;
}

int64_t RealClock::UtcNowTicks() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t RealClock::LocalOffsetSeconds(int64_t utcTicks) const {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void RealClock::WaitForFrameRate(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    auto frame = std::chrono::duration<double>(1.0 / targetFrameRate);
    auto due = last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
    std::this_thread::sleep_until(due);
}

// 2026-01-01 00:00 UTC: a fixed, recent default so virtual runs repeat exactly.
VirtualClock::VirtualClock(double frameSeconds)
    : frameSeconds_(frameSeconds),
      utcNowTicks_(kUnixEpochTicks + 1767225600LL * kTicksPerSecond),
      runStartTicks_(utcNowTicks_) {}

void VirtualClock::SetUtcNowTicks(int64_t ticks) {
    utcNowTicks_ = runStartTicks_ = ticks;
    runFrames_ = 0;
}

void VirtualClock::Advance(double seconds) {
    if (seconds != runFrameSeconds_) {
        runStartTicks_ = utcNowTicks_;
        runFrameSeconds_ = seconds;
        runFrames_ = 0;
    }
    ++runFrames_;
    // Extended precision keeps the product exact to far below a tick for any run a test can make.
    const long double ticks = static_cast<long double>(runFrames_) * seconds * kTicksPerSecond;
    utcNowTicks_ = runStartTicks_ + static_cast<int64_t>(std::llround(ticks));
}

double VirtualClock::NextFrameSeconds() { return frameSeconds_; }

}  // namespace vk

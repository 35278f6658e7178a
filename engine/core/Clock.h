// Clocks that drive the frame loop: the real one, and a virtual one whose frames and wall time are exact.
#pragma once
#include <chrono>
#include <cstdint>

namespace vk {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call returns the time since the clock was made).
    virtual double NextFrameSeconds() = 0;
    // Current wall time as UTC ticks (100 ns since 0001-01-01).
    virtual int64_t UtcNowTicks() const = 0;
    // Offset of local time from UTC in seconds, at the given UTC instant.
    virtual int64_t LocalOffsetSeconds(int64_t utcTicks) const = 0;
    virtual bool IsVirtual() const = 0;
    // Lets a real clock hold frames to a target rate; virtual clocks ignore it.
    virtual void WaitForFrameRate(int targetFrameRate) {}
};

class RealClock : public Clock {
public:
    RealClock();
    double NextFrameSeconds() override;
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetSeconds(int64_t utcTicks) const override;
    bool IsVirtual() const override { return false; }
    void WaitForFrameRate(int targetFrameRate) override;

private:
    std::chrono::steady_clock::time_point last_;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0);
    double NextFrameSeconds() override;
    int64_t UtcNowTicks() const override { return utcNowTicks_; }
    int64_t LocalOffsetSeconds(int64_t) const override { return localOffsetSeconds_; }
    bool IsVirtual() const override { return true; }

    void SetFrameSeconds(double s) { frameSeconds_ = s; }
    double frameSeconds() const { return frameSeconds_; }
    void SetUtcNowTicks(int64_t ticks);
    void SetLocalOffsetSeconds(int64_t s) { localOffsetSeconds_ = s; }
    // Moves the wall time on by one frame of `seconds`. A frame is rarely a whole number of ticks (1/60 s
    // is 166666.67), so the time is the nearest tick to the exact sum of the frames since the last change
    // of length or time, and no part of a tick is lost however many frames run.
    void Advance(double seconds);

private:
    double frameSeconds_;
    int64_t utcNowTicks_;
    int64_t localOffsetSeconds_ = 0;
    int64_t runStartTicks_;
    double runFrameSeconds_ = 0;
    int64_t runFrames_ = 0;
};

// Ticks per second and the tick count of the Unix epoch, for conversions.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace vk

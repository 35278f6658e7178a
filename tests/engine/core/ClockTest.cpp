// Tests of the virtual clock: its wall time adds up every frame exactly, however long the run.
#include <gtest/gtest.h>
#include <memory>
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace {

// A tick is 100 ns, so 1/60 s is 166,666.67 ticks. Rounding each frame to 166,667 would gain a
// third of a tick each time, or 1,728,000 ticks over the day's 5,184,000 frames.
TEST(VirtualClockTest, FramesThatAreNotWholeTicksAddUpExactly) {
    struct Case {
        double frameSeconds;
        int64_t frames;
        int64_t ticks;
    };
    const Case cases[] = {
        {1.0 / 60, 60LL * 86400, 864'000'000'000},         // a day at 60 frames a second
        {1.0 / 60, 60LL * 86400 * 7, 6'048'000'000'000},   // a week
        {1.0 / 120, 120LL * 3600, 36'000'000'000},          // an hour at 120
        {0.02, 50LL * 86400, 864'000'000'000},              // the fixed step
        {1.0 / 3, 3, 10'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        vk::VirtualClock clock(c.frameSeconds);
        // The clock's starting time is read, not assumed, so the test depends on the difference
        // alone.
        const int64_t start = clock.UtcNowTicks();
        for (int64_t n = 0; n < c.frames; ++n) clock.Advance(c.frameSeconds);
        EXPECT_EQ(clock.UtcNowTicks() - start, c.ticks);
    }
}

TEST(VirtualClockTest, ChangingTheFrameOrTheTimeStartsAFreshRun) {
    vk::VirtualClock clock;
    const int64_t start = clock.UtcNowTicks();
    for (int n = 0; n < 60; ++n) clock.Advance(1.0 / 60);
    for (int n = 0; n < 3; ++n) clock.Advance(1.0 / 3);
    // Sixty frames of 1/60 s and three of 1/3 s are one second each. Changing the frame length
    // must not lose the time already counted.
    EXPECT_EQ(clock.UtcNowTicks() - start, 20'000'000);
    // Setting the time back must also drop what was counted before, so the next sixty frames add
    // exactly one second.
    clock.SetUtcNowTicks(start);
    for (int n = 0; n < 60; ++n) clock.Advance(1.0 / 60);
    EXPECT_EQ(clock.UtcNowTicks() - start, 10'000'000);
}

TEST(VirtualClockTest, TheWorldsFramesMoveTheWallClockByTheirWholeLength) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    const int64_t start = world.virtualClock()->UtcNowTicks();
    // Here the world advances the clock itself: 600 frames of 1/60 s are 10 s.
    world.RunFrames(600);
    EXPECT_EQ(world.virtualClock()->UtcNowTicks() - start, 100'000'000);
}

}  // namespace

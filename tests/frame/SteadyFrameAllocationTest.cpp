// What a steady-state headless frame in "Space" allocates: every heap allocation of the process is counted.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include "engine/core/World.h"
#include "tests/src/InProcessScenario.h"

// The sanitizer build keeps the sanitizer's own allocator (it checks every new against its delete), so
// there the count is not taken.
#ifdef __SANITIZE_ADDRESS__

TEST(SteadyFrame, ASpaceFrameWithTheVesselAtItsPlaceAllocatesNothing) {
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
}

#else

namespace {

std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
// VORNAK_ALLOC_TRACE=1 prints the call stack of each allocation made while counting, to find them.
bool gTrace = false;

void Note() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrace) {
        gCounting = false;  // backtrace itself may allocate
        void* frames[24];
        const int n = backtrace(frames, 24);
        const char header[] = "---- allocation\n";
        (void)!write(2, header, sizeof header - 1);
        backtrace_symbols_fd(frames, n, 2);
        gCounting = true;
    }
}

}  // namespace

// The replacements below pair malloc with free, which GCC can't see through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    Note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    Note();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// The engine's frame (loop, systems, input, layout, physics step and contacts, drawing bookkeeping), the
// environment query, the star search, the icon order and the HUD allocate nothing, and the terminal's three
// read-outs (formatted once a second of local time) are written into a kept buffer, their numbers' digits held
// in place by the formatter. 240 frames (4 s) take in four rounds of the read-outs; a single allocation among
// them fails.
constexpr int kFrames = 240;

TEST(SteadyFrame, ASpaceFrameWithTheVesselAtItsPlaceAllocatesNothing) {
    gTrace = std::getenv("VORNAK_ALLOC_TRACE") != nullptr;
    InProcessScenario run("arrive_in_space.vks", [&] {
        vk::World& world = vk::World::Get();
        // Settle: caches and buffers reach their steady sizes.
        world.RunFrames(120);
        gAllocations = 0;
        gCounting = true;
        world.RunFrames(kFrames);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << "heap allocations in " << kFrames << " steady frames";
    });
    RecordProperty("allocationsInCountedFrames", static_cast<int>(gAllocations.load()));
}

#endif

// A count of every heap allocation a benchmark program makes, so a loop can tell how many it made: include it
// in the one source file of the program (it replaces the global operator new).
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> allocations{0};

// The replacements take their memory from malloc, so free is the matching release (which the compiler cannot
// see across them).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

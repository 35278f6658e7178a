// Processor time of the whole process (every thread: the game's and the software renderer's), for benchmarks
// that draw: far steadier than the wall clock on a busy machine.
#pragma once
#include <time.h>

inline double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

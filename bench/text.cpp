// The engine's number formatter on the texts the game writes while flying, and the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <limits>
#include <string>

#include "bench/CountingAllocator.h"
#include "engine/text/NumberFormat.h"

namespace {

// The destination terminal's coordinates: latitude and longitude to five decimals, altitude in kilometres to three,
// for a position drifting as the vessel's does. Each double's exact expansion runs to some fifty digits.
void CoordinateFormats(benchmark::State& state) {
    const vk::Culture& gb = vk::Culture::EnGB();
    double latitude = 36.72016143798828, longitude = -4.420340061187744, altitude = 408123.5;
    std::string out;
    out += vk::FormatNumber(latitude, "0.#####", gb);  // the formatter's first call on a thread sets up its scratch
    const long long before = allocations.load();
    for (auto _ : state) {
        out.clear();
        out += vk::FormatNumber(latitude, "0.#####", gb);
        out += vk::FormatNumber(longitude, "0.#####", gb);
        out += vk::FormatNumber(altitude * 0.001, "0.###", gb);
        benchmark::DoNotOptimize(out.data());
        latitude += 1e-7;
        longitude -= 3e-7;
        altitude += 0.25;
    }
    state.counters["allocationsPerSet"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(CoordinateFormats)->Unit(benchmark::kMicrosecond);

// The longest exact expansion a double has (767 significant digits, just under the smallest normal value),
// written with a short pattern: the worst case of the digits the formatter holds.
void LongestExpansion(benchmark::State& state) {
    const vk::Culture& gb = vk::Culture::EnGB();
    const double value = std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min();
    const long long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(vk::FormatNumber(value, "E3", gb));
    state.counters["allocationsPerCall"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(LongestExpansion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

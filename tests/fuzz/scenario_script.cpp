// Fuzz target: any bytes as a scenario script, split and tokenised as the runner does, every word tried as
// a number: nothing crashes, words and remainders pair up, and what reads as a number is finite.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include "src/scripting/ScenarioRunner.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(
        ScenarioRunner::WithoutByteOrderMark(std::string_view(reinterpret_cast<const char*>(data), size)))};
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> words, rest;
        std::string error;
        if (!ScenarioRunner::Tokenize(line, words, rest, error)) {
            FUZZ_CHECK(!error.empty());
            continue;
        }
        FUZZ_CHECK(words.size() == rest.size());
        for (const std::string& w : words) {
            double v = 0;
            if (ScenarioRunner::ParseNumber(w, v)) FUZZ_CHECK(std::isfinite(v));
        }
    }
    return 0;
}

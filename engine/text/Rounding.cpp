// Math.Round-style rounding to decimals, in double and in single precision.
#include "engine/text/Rounding.h"

#include <cmath>

namespace vk {
namespace {

template <class T>
T RoundWhole(T x, MidpointRounding mode) {
    T whole = std::trunc(x);
    T fraction = x - whole;
    if (mode == MidpointRounding::AwayFromZero) {
        if (std::fabs(fraction) >= T(0.5)) whole += std::copysign(T(1), fraction);
        return whole;
    }
    T r = std::round(x);  // half away from zero; pull exact halves back to the even neighbour
    if (std::fabs(fraction) == T(0.5) && std::fmod(r, T(2)) != 0) r -= std::copysign(T(1), x);
    return r;
}

template <class T>
T RoundTo(T value, int digits, MidpointRounding mode, int maxDigits, T limit) {
    if (digits < 0) digits = 0;
    if (digits > maxDigits) digits = maxDigits;
    if (!(std::fabs(value) < limit)) return value;  // also lets NaN and infinities through
    T power = 1;
    for (int i = 0; i < digits; ++i) power *= T(10);
    T r = RoundWhole(value * power, mode) / power;
    return r == 0 ? std::copysign(T(0), value) : r;
}

}  // namespace

double Round(double value, int digits, MidpointRounding mode) { return RoundTo(value, digits, mode, 15, 1e16); }
float Round(float value, int digits, MidpointRounding mode) { return RoundTo(value, digits, mode, 6, 1e8f); }

}  // namespace vk

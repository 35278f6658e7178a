// Rounding to a number of decimals the way .NET's Math.Round does: half to even unless told otherwise.
#pragma once

namespace vk {

enum class MidpointRounding { ToEven, AwayFromZero };

// Rounds to `digits` decimals (0..15 for double, 0..6 for float; out-of-range digits are clamped).
// Like Math.Round, the value is scaled by 10^digits in its own precision, rounded to a whole number and
// scaled back, so the result follows the scaled double: 1.005 -> 1 (100.49999999999999), while
// 2.675 -> 2.68 (2.675 * 100 is exactly 267.5) even though "0.##" writes 2.675 as "2.67".
// Values too large to have decimals (|v| >= 1e16, or 1e8 for float) come back unchanged.
double Round(double value, int digits = 0, MidpointRounding mode = MidpointRounding::ToEven);
float Round(float value, int digits = 0, MidpointRounding mode = MidpointRounding::ToEven);

inline double RoundHalfEven(double value, int digits = 0) { return Round(value, digits, MidpointRounding::ToEven); }
inline float RoundHalfEven(float value, int digits = 0) { return Round(value, digits, MidpointRounding::ToEven); }
inline double RoundAwayFromZero(double value, int digits = 0) {
    return Round(value, digits, MidpointRounding::AwayFromZero);
}
inline float RoundAwayFromZero(float value, int digits = 0) {
    return Round(value, digits, MidpointRounding::AwayFromZero);
}

}  // namespace vk

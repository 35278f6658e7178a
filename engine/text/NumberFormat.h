// .NET-style number formatting and parsing: custom patterns ("0.##"), standard ones ("N2", "F0", "G") and cultures.
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/Culture.h"

namespace vk {

// Writes a number as .NET's ToString(pattern, culture) does.
//
// Standard patterns (a letter and an optional precision):
//   "N"/"Nn"  fixed decimals (default: the culture's, 2) with group separators: 1234.5 "N2" -> "1,234.50"
//   "F"/"Fn"  fixed decimals, no groups
//   "G", "" , "R"  the shortest text that reads back as the same value: a float is read back as a float
//             (0.1f -> "0.1", 1e20f -> "1E+20"), a double as a double; scientific form once the
//             exponent reaches 15 digits (7 for float) or falls below -4, as .NET does
//   "Gn"      n significant digits
//   "En"      scientific, n decimals (default 6), exponent of at least three digits: "1.234500E+003"
//   "Pn"      times 100 with the percent sign (default 2 decimals)
//   "Dn", "Xn"  integers only: at least n digits / hexadecimal (upper or lower case as the letter)
// Custom patterns: '0' (digit or zero), '#' (digit if any), '.' (decimal separator), ',' (group
// separator between integer placeholders, or divide by 1000 when it stands right before the point),
// '%' and U+2030 (scale by 100 / 1000 and write the sign), "'text'", "\"text\"" and '\x' literals,
// up to three ';'-separated sections (positive; negative; zero); any other character is copied.
// "0.#####" writes at most five decimals without trailing zeros and at least one integer digit.
//
// Rounding works on the exact decimal expansion of the binary value, half away from zero: 0.125
// "0.##" -> "0.13", while 2.675 (really 2.67499999...) -> "2.67". A value that rounds to zero is
// written without a sign ("0", "0.00"); only "G"/"R" keep the sign of a negative zero ("-0").
// NaN and infinities write the culture's symbols whatever the pattern.
std::string FormatNumber(double value, std::string_view pattern = {}, const Culture& culture = Culture::Device());
std::string FormatNumber(float value, std::string_view pattern = {}, const Culture& culture = Culture::Device());
std::string FormatInteger(int64_t value, int bits, std::string_view pattern, const Culture& culture);
std::string FormatInteger(uint64_t value, int bits, std::string_view pattern, const Culture& culture);

// Every integer type (but bool) picks this, so FormatNumber(5, "00") is not ambiguous.
template <std::integral I>
    requires(!std::same_as<I, bool>)
std::string FormatNumber(I value, std::string_view pattern = {}, const Culture& culture = Culture::Device()) {
    if constexpr (std::is_signed_v<I>) {
        return FormatInteger(static_cast<int64_t>(value), int(sizeof(I) * 8), pattern, culture);
    } else {
        return FormatInteger(static_cast<uint64_t>(value), int(sizeof(I) * 8), pattern, culture);
    }
}

// The number styles of .NET's Parse: which decorations a text may carry.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    Integer = 1 | 2 | 4,
    Number = 1 | 2 | 4 | 8 | 32 | 64,
    Float = 1 | 2 | 4 | 32 | 128,
    FloatAndThousands = 1 | 2 | 4 | 32 | 64 | 128,  // what double.Parse takes by default
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return NumberStyles(unsigned(a) | unsigned(b));
}
constexpr bool HasStyle(NumberStyles s, NumberStyles flag) { return (unsigned(s) & unsigned(flag)) == unsigned(flag); }

// Parses as .NET's TryParse does: white space is ASCII blanks, tabs and line breaks; group separators
// may stand anywhere in the integer part; the culture's NaN and infinity symbols (and "Infinity",
// "NaN") are accepted in any letter case. A text too large for the type reads as an infinity for
// floating types and fails for integers. Integers accept a decimal point only with zero decimals.
std::optional<double> ParseDouble(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                                  const Culture& culture = Culture::Device());
std::optional<float> ParseFloat(std::string_view text, NumberStyles styles = NumberStyles::FloatAndThousands,
                                const Culture& culture = Culture::Device());
std::optional<int64_t> ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                  const Culture& culture = Culture::Device());
std::optional<int32_t> ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                                  const Culture& culture = Culture::Device());

}  // namespace vk

// Number formatting, rounding and parsing against the .NET forms the game's texts depend on.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/text/NumberFormat.h"
#include "engine/text/Rounding.h"

namespace vk {
namespace {

// Runs tables of values through the formatter, the rounding functions and the parsers, and
// compares each result exactly with what is expected. DoubleCase feeds the tables whose inputs are
// plain doubles and whose expected texts are literals; tests that need floats, computed strings or
// two results declare their own case type. Formatting and parsing checks name their culture in the
// call, so none of them depends on the device culture. Where a test needs unusual separators or
// groups, it edits a local copy of a stock culture.
struct DoubleCase {
    double value;
    const char* pattern;
    const char* expected;
};

// The digits come from the value as stored, not from its short decimal form. 0.05 is stored
// slightly above a twentieth and 0.25 is stored exactly, so with "0.0" the first goes up because
// it is past the tie, the second because ties go away from zero.
TEST(NumberFormat, CustomPatternsRoundTheExactBinaryValueHalfAwayFromZero) {
    // Whole-number literals become doubles through the struct's field, so 7 with "00" takes the
    // double path. With "#,##0,," 1234567890 is divided by a million to 1234.56789 and shown as
    // 1,235. In the three-section pattern -1.25 takes the second section, which supplies brackets
    // instead of a sign, while 0.01 rounds to 0.0 in the first section and therefore ends in the
    // third.
    const DoubleCase cases[] = {
        {36.72016143798828, "0.#####", "36.72016"},   // latitude stored from 36.72016f
        {-4.420340061187744, "0.#####", "-4.42034"},
        {12.5, "0.#####", "12.5"},
        {-3.25, "0.#####", "-3.25"},
        {400 * 0.001, "0.###", "0.4"},
        {0.4, "0.###", "0.4"},
        {0.125, "0.##", "0.13"},                      // an exact tie goes away from zero
        {2.675, "0.##", "2.67"},                      // 2.67499999... in binary
        {-0.005, "0.##", "-0.01"},                    // -0.005000000000000000104
        {999.996, "0.##", "1000"},                    // carry through every digit
        {-0.000001, "0.##", "0"},                     // rounds to zero: no sign
        {-0.4, "0", "0"},
        {0.0, "0.######", "0"},
        {1234567.891, "0.######", "1234567.891"},
        {1e16, "0.##", "10000000000000000"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.05, "0.0", "0.1"},
        {0.25, "0.0", "0.3"},
        {1.0, "0.00", "1.00"},
        {7, "00", "07"},
        {123, "00", "123"},
        {5, "000", "005"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {0.1234, "0.00%", "12.34%"},
        {1234567890, "#,##0,,", "1,235"},             // trailing commas divide by a thousand each
        {1234, "00:00", "12:34"},
        {5, "'#'0", "#5"},
        {0, "#", ""},
        {0.5, "#.##", ".5"},
        {-1.25, "0.0;(0.0);zero", "(1.3)"},
        {0.01, "0.0;(0.0);zero", "zero"},
        {1.25, "0.0;(0.0);zero", "1.3"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the message carries the value and
        // pattern to tell which row failed.
        EXPECT_EQ(FormatNumber(c.value, c.pattern, Culture::EnGB()), c.expected) << c.value << " with " << c.pattern;
    }
}

// A letter picks the form and the digits after it the decimals; "N" and "F" alone give two under
// this culture. P0 multiplies by a hundred first, so 0.5 becomes 50%. E2 writes a signed exponent
// of at least three digits, and -0.001 loses its sign once it has rounded to 0.00.
TEST(NumberFormat, StandardFixedAndGroupedFormats) {
    const DoubleCase cases[] = {
        {1234.5, "N2", "1,234.50"},
        {1234.5, "N0", "1,235"},
        {0.5, "N0", "1"},
        {-1234567.891, "N2", "-1,234,567.89"},
        {999.995, "N2", "1,000.00"},  // 999.99500000000000454...
        {1e21, "N0", "1,000,000,000,000,000,000,000"},
        {-0.001, "N2", "0.00"},
        {12.3, "N", "12.30"},
        {2.5, "F0", "3"},
        {1.005, "F2", "1.00"},       // 1.00499999...
        {0.0005, "F3", "0.001"},     // 0.000500000000000000010...
        {1234.5, "F1", "1234.5"},
        {1234.5, "F", "1234.50"},
        {0.5, "P0", "50%"},
        {1234.5, "E2", "1.23E+003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern, Culture::EnGB()), c.expected) << c.value << " with " << c.pattern;
    }
    EXPECT_EQ(FormatNumber(1234.5, "N2", Culture::EnUS()), "1,234.50");
    // The invariant culture puts a space before the percent sign, where EnGB puts none.
    EXPECT_EQ(FormatNumber(0.5, "P0", Culture::Invariant()), "50 %");

    Culture indian = Culture::EnGB();
    // The group next to the decimal point keeps three digits and only those further left take two:
    // 1234567 splits as 12, 34, 567.
    indian.secondaryGroupSize = 2;
    EXPECT_EQ(FormatNumber(1234567.0, "N0", indian), "12,34,567");
    Culture german = Culture::EnGB();
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    EXPECT_EQ(FormatNumber(1234.5, "N2", german), "1.234,50");
    // The point in the pattern marks where the decimals start; the character written there is the
    // culture's, here a comma.
    EXPECT_EQ(FormatNumber(1234.5, "0.00", german), "1234,50");
}

// The text has just enough digits to read back as the same value of its own type, so 0.1f gives
// 0.1 but the same number widened to double gives 0.10000000149011612. Small values turn
// scientific between 0.0001 and 0.00001. With G3, 1234.5678 has more integer digits than the three
// allowed and becomes 1.23E+03. Negative zero keeps its sign here, unlike under the custom
// patterns.
TEST(NumberFormat, GeneralFormIsTheShortestRoundTripOfItsOwnType) {
    struct FloatCase {
        // Must stay a float: a double field would widen the value and select the other overload,
        // with its longer digits.
        float value;
        const char* expected;
    };
    const FloatCase floats[] = {
        {0.1f, "0.1"},
        {1e20f, "1E+20"},
        {36.72016f, "36.72016"},
        {1e7f, "1E+07"},             // past seven digits of exponent: scientific, as .NET writes floats
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},   // eight significant digits stay positional
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {-2.5f, "-2.5"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
    };
    for (const auto& c : floats) EXPECT_EQ(FormatNumber(c.value, "", Culture::EnGB()), c.expected) << c.value;

    const DoubleCase doubles[] = {
        {0.1, "", "0.1"},
        {1.0 / 3, "", "0.3333333333333333"},
        {36.72016143798828, "G", "36.72016143798828"},
        {double(0.1f), "R", "0.10000000149011612"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {100.0, "", "100"},
        {1e-5, "", "1E-05"},
        {-0.0, "", "-0"},
        {1234.5678, "G3", "1.23E+03"},
        {0.000123456, "G2", "0.00012"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern, Culture::EnGB()), c.expected) << c.value << " with " << c.pattern;
    }
    Culture comma = Culture::EnGB();
    comma.decimalSeparator = ",";
    EXPECT_EQ(FormatNumber(2.5f, "", comma), "2,5");
}

// The extremes of the exact expansion, against the digits to_chars writes where it has nothing to round: the
// longest a double has (767 significant digits, just under the smallest normal value), the largest integer and
// the smallest step.
TEST(NumberFormat, ExtremeExpansionsAreWrittenInFullAndRoundedAtTheirLastDigit) {
    using limits = std::numeric_limits<double>;
    // Gives the reference text. The precision asked for must cover every non-zero digit of the
    // value, or to_chars would round as well and no longer be an independent witness.
    const auto unrounded = [](double v, std::chars_format form, int precision) {
        // The longest text is the smallest step with 1100 decimals, 1102 characters counting the
        // leading "0.".
        char buf[1200];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, form, precision);
        std::string s(buf, r.ptr);
        // Only the scientific form contains an 'e'; fixed texts pass through unchanged.
        if (size_t e = s.find('e'); e != std::string::npos) s[e] = 'E';
        return s;
    };
    // One step below the smallest normal value, the largest subnormal. Its 767 significant digits
    // are one before the point and 766 after, hence the precision below.
    const double longest = limits::min() - limits::denorm_min();
    const std::string all = unrounded(longest, std::chars_format::scientific, 766);
    // The E765 case cuts these seven characters off and appends "8E-308", which is right only if
    // the digits end in 75: dropping the 5 is a tie that lifts the 7 to 8. ASSERT stops the test
    // here if that does not hold.
    ASSERT_EQ(all.substr(all.size() - 7), "75E-308");
    struct Case {
        double value;
        const char* pattern;
        // Owns its text, since several expected values are built at run time.
        std::string expected;
    };
    const Case cases[] = {
        {longest, "E766", all},
        {-longest, "E765", "-" + all.substr(0, all.size() - 7) + "8E-308"},  // the final 5 is an exact tie
        {longest, "0.#####", "0"},
        {limits::max(), "F0", unrounded(limits::max(), std::chars_format::fixed, 0)},
        {limits::max(), "E2", "1.80E+308"},
        {limits::denorm_min(), "F1100", unrounded(limits::denorm_min(), std::chars_format::fixed, 1100)},
        {limits::denorm_min(), "G17", "4.9406564584124654E-324"},
        {-limits::denorm_min(), "F2", "0.00"},
        {-0.0, "E2", "0.00E+000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern, Culture::EnGB()), c.expected) << c.value << " with " << c.pattern;
    }
}

TEST(NumberFormat, IntegersAndSpecialValues) {
    EXPECT_EQ(FormatNumber(5, "00", Culture::EnGB()), "05");
    EXPECT_EQ(FormatNumber(1234567, "N0", Culture::EnGB()), "1,234,567");
    EXPECT_EQ(FormatNumber(-42, "", Culture::EnGB()), "-42");
    EXPECT_EQ(FormatNumber(int64_t(133000000000000000), "", Culture::EnGB()), "133000000000000000");
    // The magnitude, 9223372036854775808, does not fit in int64_t, so the digits cannot come from
    // simply negating the value.
    EXPECT_EQ(FormatNumber(INT64_MIN, "", Culture::EnGB()), "-9223372036854775808");
    // A detour through double would round this to a number ending in 616.
    EXPECT_EQ(FormatNumber(UINT64_MAX, "N0", Culture::EnGB()), "18,446,744,073,709,551,615");
    EXPECT_EQ(FormatNumber(7, "D3", Culture::EnGB()), "007");
    EXPECT_EQ(FormatNumber(255, "X2", Culture::EnGB()), "FF");
    // Negative numbers in hex show the two's complement bits at the argument's own width, eight
    // digits for an int. The case of the letter sets the case of the digits.
    EXPECT_EQ(FormatNumber(-1, "x", Culture::EnGB()), "ffffffff");
    EXPECT_EQ(FormatNumber(1234, "F2", Culture::EnGB()), "1234.00");

    // NaN and the infinities ignore the pattern and take the culture's own text: a symbol for
    // EnGB, a word for the invariant culture.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatNumber(nan, "0.##", Culture::EnGB()), "NaN");
    EXPECT_EQ(FormatNumber(inf, "N2", Culture::EnGB()), "\xE2\x88\x9E");
    EXPECT_EQ(FormatNumber(-inf, "", Culture::EnGB()), "-\xE2\x88\x9E");
    EXPECT_EQ(FormatNumber(float(inf), "", Culture::Invariant()), "Infinity");
}

// The value is multiplied by a power of ten, rounded to a whole number and divided back, so the
// multiplication can create or remove a tie. 0.0625 with three digits becomes 62.5, which goes to
// 62 for half-even and 63 for away from zero.
TEST(Rounding, MathRoundScalesInItsOwnPrecision) {
    struct Case {
        double value;
        int digits;
        double even, away;
    };
    const Case cases[] = {
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {2.675, 2, 2.68, 2.68},   // 267.5 once scaled: unlike the formatter's "2.67"
        {0.0625, 3, 0.062, 0.063},
        {1.005, 2, 1.0, 1.0},     // 100.49999999999999 once scaled
        {123.456, 1, 123.5, 123.5},
        {1e17 + 0.0, 2, 1e17, 1e17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value, c.digits), c.even) << c.value;
        EXPECT_EQ(RoundAwayFromZero(c.value, c.digits), c.away) << c.value;
    }
    // The factor is 3.6f widened to double. The product is about 4444.444, far from a tie, so this
    // line does not show which tie rule Round follows.
    EXPECT_EQ(Round(1234.5678 * 3.5999999046325684, 2), 4444.44);  // the km/h speed read-out
    EXPECT_EQ(RoundHalfEven(2.5f), 2.0f);
    // 1.25f scales to exactly 12.5, a true tie, so the two float overloads must part here.
    EXPECT_EQ(RoundHalfEven(1.25f, 1), 1.2f);
    EXPECT_EQ(RoundAwayFromZero(1.25f, 1), 1.3f);
    EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
}

TEST(NumberParse, FloatStylesFollowTheCulture) {
    const Culture& gb = Culture::EnGB();
    // The parsers return optionals, and an empty one never equals a number, so a failed parse
    // fails these checks too.
    EXPECT_EQ(ParseDouble(" 1,234.5 ", NumberStyles::FloatAndThousands, gb), 1234.5);
    EXPECT_EQ(ParseDouble("1.5e3", NumberStyles::Float, gb), 1500.0);
    EXPECT_EQ(ParseDouble("-.5", NumberStyles::Float, gb), -0.5);
    EXPECT_EQ(ParseDouble("5.", NumberStyles::Float, gb), 5.0);
    EXPECT_EQ(ParseDouble("36.72016143798828", NumberStyles::Float, gb), 36.72016143798828);
    // Exponents out of range still parse: too large gives infinity, too small gives zero.
    EXPECT_EQ(ParseDouble("1e400", NumberStyles::Float, gb), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("1e-400", NumberStyles::Float, gb), 0.0);
    EXPECT_EQ(ParseDouble("-Infinity", NumberStyles::Float, gb), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(*ParseDouble("nan", NumberStyles::Float, gb)));
    // 1e39 would fit a double but lies beyond the largest float, about 3.4e38.
    EXPECT_EQ(ParseFloat("1e39", NumberStyles::Float, gb), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseFloat("0.1", NumberStyles::Float, gb), 0.1f);
    // At least one digit is required, and another after an 'e'. "1,234" fails only because Float,
    // unlike FloatAndThousands, does not admit group separators.
    for (const char* bad : {"", "-", ".", "abc", "1,234", "1e", "1.2.3", "1 2", "--1"}) {
        EXPECT_FALSE(ParseDouble(bad, NumberStyles::Float, gb).has_value()) << bad;
    }
    Culture german = gb;
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    EXPECT_EQ(ParseDouble("1.234,5", NumberStyles::FloatAndThousands, german), 1234.5);
}

// Out-of-range integers are refused, not clamped as floating values are: 2147483648 is one more
// than an int32 holds.
TEST(NumberParse, IntegersRejectFractionsAndOverflow) {
    const Culture& gb = Culture::EnGB();
    EXPECT_EQ(ParseInt32(" -42 ", NumberStyles::Integer, gb), -42);
    EXPECT_EQ(ParseInt64("+7", NumberStyles::Integer, gb), 7);
    EXPECT_EQ(ParseInt64("9223372036854775807", NumberStyles::Integer, gb), INT64_MAX);
    // Number admits a decimal point, but the fraction must be zero: 4.0 gives 4, while 4.5 is
    // refused below.
    EXPECT_EQ(ParseInt32("4.0", NumberStyles::Number, gb), 4);
    for (const char* bad : {"4.0", "4.5", "2147483648", "", "0x10", "1e3"}) {
        EXPECT_FALSE(ParseInt32(bad, NumberStyles::Integer, gb).has_value()) << bad;
    }
    EXPECT_FALSE(ParseInt32("4.5", NumberStyles::Number, gb).has_value());
}

}  // namespace
}  // namespace vk

// Composite formatting: items, patterns per argument type, alignment, escapes and malformed items.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/StringFormat.h"

namespace vk {
namespace {

// Fills composite texts whose items pick an argument by index and may add a width and a pattern,
// which the argument's own type interprets: numbers, dates and time spans each in their way, while
// a string ignores it. Items that cannot be filled stay in the text as written.
TEST(StringFormat, ItemsTakeEachArgumentsPattern) {
    const Culture& gb = Culture::EnGB();
    EXPECT_EQ(StringFormat(gb, "{0:00}:{1:00}:{2:00}:{3:00}", 1, 2, 3, 4), "01:02:03:04");
    EXPECT_EQ(StringFormat(gb, "{0:00}:{1:00}:{2:00}:{3:00}", 123, 23, 59, 59), "123:23:59:59");
    EXPECT_EQ(StringFormat(gb, "{0} km", 12.5), "12.5 km");
    EXPECT_EQ(StringFormat(gb, "{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(StringFormat(gb, "{0:0.##}", 12.345f), "12.35");  // the float is 12.3450002670...
    EXPECT_EQ(StringFormat(gb, "{0} {1} {2}", 0.1f, 0.1, 1e20f), "0.1 0.1 1E+20");
    EXPECT_EQ(StringFormat(gb, "{1}{0}", "a", std::string("b")), "ba");
    EXPECT_EQ(StringFormat(gb, "{0:00}", "x"), "x");
    EXPECT_EQ(StringFormat(gb, "{0} {1}", true, 'c'), "True c");
    EXPECT_EQ(StringFormat(gb, "{0:HH:mm}", DateTime(2024, 3, 5, 7, 8, 0)), "07:08");
    EXPECT_EQ(StringFormat(gb, "{0}", TimeSpan(1, 30, 0)), "01:30:00");
    EXPECT_EQ(StringFormat(gb, "{0:X}", uint8_t(200)), "C8");
}

TEST(StringFormat, AlignmentEscapesAndMalformedItems) {
    const Culture& gb = Culture::EnGB();
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(StringFormat(gb, "[{0,5}|{0,-5}]", "ab"), "[   ab|ab   ]");
    EXPECT_EQ(StringFormat(gb, "[{0,6:0.0}]", 2.25), "[   2.3]");
    // Doubled braces become single ones, leaving {0} between them.
    EXPECT_EQ(StringFormat(gb, "{{{0}}}", 5), "{5}");
    EXPECT_EQ(StringFormat(gb, "no items"), "no items");
    EXPECT_EQ(StringFormat(gb, "{3} {0}", 1), "{3} 1");
    EXPECT_EQ(StringFormat(gb, "{x} {0", 1), "{x} {0");

    // This setting is shared state, so it must be reset afterwards or later tests would inherit
    // it.
    Culture::SetDevice(Culture::EnUS());
    EXPECT_EQ(StringFormat("{0:N0}", 1234567), "1,234,567");  // device culture by default
    Culture::ResetDevice();
}

}  // namespace
}  // namespace vk

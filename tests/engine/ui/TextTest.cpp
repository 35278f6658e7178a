// Text layout: line breaks, wrapping between words, truncation and best fit.
#include <gtest/gtest.h>

#include "engine/ui/UiFonts.h"

using namespace vk;

namespace {
std::vector<std::string> Lines(const std::string& s, const TextLayout& l) {
    std::vector<std::string> out;
    for (auto& line : l.lines) out.push_back(s.substr(line.begin, line.end - line.begin));
    return out;
}
}  // namespace

TEST(TextLayout, BreaksAtNewlinesAndBetweenWords) {
    const std::string s = "alpha beta gamma\ndelta";
    const float wAlphaBeta = UiFonts::MeasureWidth("alpha beta", 20, false);
    const float wAlphaBetaGamma = UiFonts::MeasureWidth("alpha beta gamma", 20, false);
    EXPECT_EQ(Lines(s, UiFonts::Layout(s, 20, false, 1, -1, -1)),
              (std::vector<std::string>{"alpha beta gamma", "delta"}));
    // Just too narrow for the first line: "gamma" moves down, and the trailing space takes no room.
    const TextLayout l = UiFonts::Layout(s, 20, false, 1, wAlphaBetaGamma - 1, -1);
    EXPECT_EQ(Lines(s, l), (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
    EXPECT_FLOAT_EQ(l.lines[0].width, wAlphaBeta);
    EXPECT_EQ(l.height, 60);
    // A single word wider than the box breaks between letters; every line keeps at least one.
    const TextLayout narrow =
        UiFonts::Layout("abcdefgh", 20, false, 1, UiFonts::MeasureWidth("abc", 20, false) + 0.5f, -1);
    EXPECT_EQ(Lines("abcdefgh", narrow), (std::vector<std::string>{"abc", "def", "gh"}));
    EXPECT_EQ(UiFonts::Layout("abc", 20, false, 1, 0, -1).lines.size(), 3u);
}

TEST(TextLayout, TruncationKeepsWholeLinesAndAlwaysTheFirst) {
    const std::string s = "1\n2\n3\n4";
    EXPECT_EQ(UiFonts::Layout(s, 20, false, 1.5f, -1, 50).lines.size(), 2u);  // 20 + 30 fits, 80 does not
    EXPECT_EQ(UiFonts::Layout(s, 20, false, 1, -1, 5).lines.size(), 1u);
    EXPECT_EQ(UiFonts::Layout(s, 20, false, 1.5f, -1, -1).height, 20 + 3 * 30);
}

TEST(TextLayout, WidthScalesWithSizeAndBoldIsWider) {
    const float w10 = UiFonts::MeasureWidth("Throttle 100%", 10, false);
    EXPECT_NEAR(UiFonts::MeasureWidth("Throttle 100%", 40, false), 4 * w10, 1e-3f);
    EXPECT_GT(UiFonts::MeasureWidth("Throttle 100%", 10, true), w10);
    EXPECT_GT(w10, 0);
    EXPECT_TRUE(UiFonts::haveDejaVu());
}

// Keyframed curves, gradients and colours.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

using vk::AnimationCurve;
using vk::Color;
using vk::Gradient;
using vk::Keyframe;

// Evaluates keyframe curves, gradients and colours at hand-worked inputs and compares the results
// with the expected numbers. Each test builds its own objects, so no state passes from one test to
// another. Within the curve tests that add or move keys, later checks depend on the key list left
// by earlier calls, so those statements must keep their order. The colour tests also convert to
// linear or HSV and back, so the two directions are checked against each other.
TEST(AnimationCurve, HermiteBetweenKeysAndClampedOutside) {
    // Segment of length 2, slope 2 leaving the first key, flat into the second.
    // At s = 0.5: h10·dt·m0 + h01·v1 = 0.125·2·2 + 0.5·1 = 1.
    const AnimationCurve c{Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)};
    struct Case { float t, v; };
    // The first column is curve time, not the fraction s: over this segment of length 2, t = 1 is
    // s = 0.5 and t = 0.5 is s = 0.25. Times -5 and 7 expect the end values 0 and 1, so the slope
    // of 2 at the first key must not be extrapolated.
    const Case cases[] = {
        {-5, 0}, {0, 0}, {1, 1.0f}, {2, 1}, {7, 1},
        // s = 0.25: h10 = 0.140625, h01 = 0.15625 → 0.140625·4 + 0.15625.
        {0.5f, 0.71875f},
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-6f) << k.t;
}

// One curve is edited step by step, so each expectation relies on the calls above it. AddKey and
// MoveKey return the index at which the key ends up in time order.
TEST(AnimationCurve, KeyOrderDuplicatesAndDegenerateCurves) {
    AnimationCurve c;
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(c.Evaluate(3), 0.0f);
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 0);
    // A single key gives a constant curve, on both sides of its time.
    EXPECT_EQ(c.Evaluate(-1), 20.0f);
    EXPECT_EQ(c.Evaluate(9), 20.0f);
    // Time 0 sorts ahead of the key at 2, so the new key takes index 0 and the old one shifts to
    // 1. The next key, at time 1, then lands between them.
    EXPECT_EQ(c.AddKey(Keyframe(0, 5)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1, 7)), 1);
    // A key at an occupied time is refused with -1. The stored key keeps its value 7 and the
    // length stays 3, as the checks below confirm.
    EXPECT_EQ(c.AddKey(Keyframe(1, 99)), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_EQ(c[1].value, 7.0f);
    EXPECT_EQ(c[2].time, 2.0f);
    // Moving a key can renumber the others: times 0, 1, 2 become 1, 2, 3, so the moved key is now
    // at index 2 and index 0 names the key at time 1.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 1)), 2);
    EXPECT_EQ(c[0].time, 1.0f);
}

TEST(AnimationCurve, HelpersAndSteps) {
    EXPECT_NEAR(AnimationCurve::Linear(0, 0, 1, 10).Evaluate(0.25f), 2.5f, 1e-5f);
    // A falling line that does not start at time 0: the slope is (0 − 4) / (4 − 2) = -2, so t =
    // 3.5 gives 4 − 1.5·2 = 1.
    EXPECT_NEAR(AnimationCurve::Linear(2, 4, 4, 0).Evaluate(3.5f), 1.0f, 1e-5f);
    // Flat ends make the smoothstep 3t² − 2t³.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 10, 2, 20).Evaluate(1), 15.0f, 1e-5f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite tangents turn the segment into a step: the left value holds right up to the next
    // key, and the new value applies exactly at that key's time.
    const AnimationCurve step{Keyframe(0, 1, 0, inf), Keyframe(1, 2, inf, 0)};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurve, AddKeyByValueGivesSmoothTangents) {
    AnimationCurve c;
    c.AddKey(0, 0);
    c.AddKey(2, 4);
    // The middle key goes in last, so both of its neighbours already exist when its tangents are
    // worked out.
    c.AddKey(1, 1);
    // The middle key's slope spans its neighbours: (4 − 0) / (2 − 0).
    EXPECT_EQ(c[1].inTangent, 2.0f);
    EXPECT_EQ(c[1].outTangent, 2.0f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparatelyAndClampsT) {
    // The alpha keys end at 0.5 while the colour keys run to 1. At t = 0.25 the colour is
    // therefore a quarter of the way but alpha is halfway, and from 0.5 on alpha stays 0.
    const Gradient g({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 0.5f}});
    struct Case { float t; Color c; };
    const Case cases[] = {
        {0.25f, {0.75f, 0, 0.25f, 0.5f}},
        {0.5f, {0.5f, 0, 0.5f, 0}},
        {0.75f, {0.25f, 0, 0.75f, 0}},
        {-1, {1, 0, 0, 1}},
        {2, {0, 0, 1, 0}},
    };
    for (const Case& k : cases) {
        const Color c = g.Evaluate(k.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], k.c[i], 1e-6f) << "t " << k.t << " channel " << i;
    }
    // Keys given out of order are sorted; an inner key range holds its end values outside it.
    const Gradient inner({{Color::green(), 0.8f}, {Color::black(), 0.2f}}, {{1, 0}});
    EXPECT_EQ(inner.Evaluate(0.1f), Color::black());
    EXPECT_EQ(inner.Evaluate(0.9f), Color::green());
    // A default gradient is usable without setting keys and gives white.
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
}

TEST(Gradient, FixedModeTakesTheNextKey) {
    Gradient g({{Color::red(), 0.3f}, {Color::blue(), 0.6f}}, {{1, 0}});
    // Fixed mode does not blend: 0.4 lies between the keys at 0.3 and 0.6 and takes the later one,
    // and a time before the first key takes the first.
    g.mode = vk::GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.4f), Color::blue());
    EXPECT_EQ(g.Evaluate(0.2f), Color::red());
}

TEST(Color, ScalingAndBlending) {
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(2.0f * Color(0.1f, 0.2f, 0.3f, 0.5f), Color(0.2f, 0.4f, 0.6f, 1.0f));
    // Lerp clamps t, so 3 acts as 1 and does not run past white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The three-argument constructor makes an opaque colour, while the default one has alpha 0.
    EXPECT_EQ(Color(1, 2, 3).a, 1.0f);
    EXPECT_EQ(Color().a, 0.0f);
}

TEST(Color, SrgbCurveBothWays) {
    struct Case { float gammaValue, linearValue; };
    // The sRGB curve has two branches. The value 0.04 falls on the short straight part, a division
    // by 12.92, while 0.5 and 0.8 take the power branch.
    const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.2140411f}, {0.04f, 0.04f / 12.92f}, {0.8f, 0.6038273f}};
    for (const Case& k : cases) {
        const Color lin = Color(k.gammaValue, k.gammaValue, k.gammaValue, 0.3f).linear();
        EXPECT_NEAR(lin.r, k.linearValue, 1e-6f);
        // Alpha is not gamma-encoded, so it must come through the conversion unchanged.
        EXPECT_EQ(lin.a, 0.3f);
        EXPECT_NEAR(lin.gamma().g, k.gammaValue, 1e-5f);
    }
}

TEST(Color, HsvConversions) {
    struct Case { Color rgb; float h, s, v; };
    // Hue is a fraction of a full turn, so magenta at 300° is 5/6. Saturation is (max − min) /
    // max: (0.5 − 0.25) / 0.5 = 0.5 for the dull red. Greys and black have no hue of their own and
    // report 0.
    const Case cases[] = {
        {Color::red(), 0, 1, 1},
        {Color::green(), 1.0f / 3, 1, 1},
        {Color::blue(), 2.0f / 3, 1, 1},
        {Color(1, 0, 1), 5.0f / 6, 1, 1},
        {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
        {Color::grey(), 0, 0, 0.5f},
        {Color::black(), 0, 0, 0},
    };
    for (const Case& k : cases) {
        float h, s, v;
        Color::RGBToHSV(k.rgb, h, s, v);
        EXPECT_NEAR(h, k.h, 1e-6f);
        EXPECT_NEAR(s, k.s, 1e-6f);
        EXPECT_NEAR(v, k.v, 1e-6f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, k.rgb.r, 1e-6f);
        EXPECT_NEAR(back.g, k.rgb.g, 1e-6f);
        EXPECT_NEAR(back.b, k.rgb.b, 1e-6f);
    }
    // The last argument decides whether values above 1 survive: false limits a brightness of 2 to
    // 1, true keeps it.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false), Color::white());
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, true), Color(2, 2, 2));
}

// Seeded random streams: repeatability, ranges and the shape of the spatial distributions.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using vk::Random;
using vk::RandomStream;

// Checks that random sequences repeat for the same seed or saved state, that draws respect their
// limits, and that points spread evenly. Most checks use a local RandomStream, while
// Random::InitState and Random::Range work on shared state that must be seeded again before a
// replay. The seeds are fixed, so the statistical checks give the same outcome on each run.
TEST(Random, SameSeedSameSequenceAndSeedsDiffer) {
    RandomStream a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Adds one for each differing draw. Two streams may agree now and then by chance, so the
        // check below asks for more than 90 of 100.
        differences += x != c.NextUInt();
    }
    EXPECT_GT(differences, 90);

    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(-3.0f, 3.0f));
    Random::InitState(7);
    for (float f : first) EXPECT_EQ(Random::Range(-3.0f, 3.0f), f);

    // A saved state resumes the sequence.
    const RandomStream::State saved = a.state();
    // The state is captured before this draw, because drawing moves the stream on.
    const float next = a.value();
    a.SetState(saved);
    EXPECT_EQ(a.value(), next);
}

TEST(Random, IntegerRangeExcludesTheMaximum) {
    RandomStream r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    // The draws must reach each of 3, 4, 5, 6 and 7, so a range that is too narrow fails as well.
    EXPECT_EQ(seen.size(), 5u);
    // An empty range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        const int v = r.Range(10, 7);  // reversed: (7, 10]
        ASSERT_GT(v, 7);
        ASSERT_LE(v, 10);
    }
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 2³² − 1, which does not fit in a signed 32-bit integer.
        const int v = r.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(Random, FloatRangeIsInclusive) {
    RandomStream r(2);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(0.5f, 2.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LE(v, 2.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The draws must also come close to both ends. The lowest 0.01 is 1/200 of the range, so about
    // 100 of 20000 draws are expected there.
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SpatialDistributions) {
    RandomStream r(3);
    const int n = 40000;
    int innerHalf = 0;
    int upperHemisphere = 0;
    int innerDisc = 0;
    for (int i = 0; i < n; ++i) {
        const vk::Vector3 p = r.insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // The comparison counts as 1 or 0, so the sum is the number of points within half the
        // radius.
        innerHalf += p.magnitude() < 0.5f;
        const vk::Vector3 s = r.onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        upperHemisphere += s.y > 0;
        const vk::Vector2 d = r.insideUnitCircle();
        ASSERT_LE(d.sqrMagnitude(), 1.0f);
        innerDisc += d.magnitude() < 0.5f;
    }
    // Uniform in volume: an eighth of the points lie within half the radius (a quarter for the disc).
    EXPECT_NEAR(innerHalf / double(n), 0.125, 0.01);
    // The standard deviation of this share is about 0.0025 for 40000 points, so the tolerance is
    // six times that.
    EXPECT_NEAR(upperHemisphere / double(n), 0.5, 0.015);
    // Area grows with the square of the radius, 0.5² = 0.25. Picking the radius evenly would crowd
    // the centre and give 0.5.
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.015);
}

// The content synthesiser: waveforms, envelopes, tones, sweeps and seeded noise.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "engine/audio/Synth.h"

using namespace vk;

namespace {

// Phase is counted in cycles, not radians. The square has already dropped to -1 at phase 0.5, and
// the sawtooth starts at its lowest point.
TEST(Synth, WaveformsOverOneCycle) {
    struct Case {
        Waveform w;
        float at[4];  // phases 0, 0.25, 0.5, 0.75
    };
    const Case cases[] = {
        {Waveform::Sine, {0, 1, 0, -1}},
        {Waveform::Square, {1, 1, -1, -1}},
        {Waveform::Triangle, {0, 1, 0, -1}},
        {Waveform::Sawtooth, {-1, -0.5f, 0, 0.5f}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(Synth::Wave(c.w, i * 0.25), c.at[i], 1e-6f) << static_cast<int>(c.w) << " at " << i;
            EXPECT_NEAR(Synth::Wave(c.w, 3 + i * 0.25), c.at[i], 1e-6f) << "phase wraps";
        }
}

TEST(Synth, EnvelopeShapes) {
    Envelope adsr{0.1f, 0.1f, 0.5f, 0.2f, 0, 1};
    // The note lasts 1 s and the release lies inside it, from 0.8 s to 1 s. At 0.15 s the level is
    // half way from 1 down to the sustain of 0.5, so 0.75. At 0.9 s it is half way from 0.5 to 0,
    // so 0.25.
    const std::pair<float, float> points[] = {
        {0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.15f, 0.75f}, {0.5f, 0.5f}, {0.9f, 0.25f}, {1, 0},
    };
    for (auto [t, v] : points) EXPECT_NEAR(adsr.At(t, 1), v, 1e-5f) << "t = " << t;

    Envelope decaying{0, 0, 1, 0, 3, 0.8f};  // a struck string
    EXPECT_NEAR(decaying.At(0, 1), 0.8f, 1e-6f);
    // The fifth field is an exponential decay rate and the sixth the gain: 0.8 × e^-3 is about
    // 0.04.
    EXPECT_NEAR(decaying.At(1, 1), 0.8f * std::exp(-3.0f), 1e-6f);
}

TEST(Synth, ToneIsAMonoClipOfTheWave) {
    // This envelope is flat at gain 1, so samples can be compared directly with the bare sine.
    auto clip = Synth::Tone(440, 0.5f, Waveform::Sine, Envelope{0, 0, 1, 0, 0, 1});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
    EXPECT_EQ(clip->samples(), 22050);
    for (int i : {0, 1, 25, 1000, 22049})
        EXPECT_NEAR(clip->Sample(i, 0), std::sin(2 * std::numbers::pi * 440 * i / 44100.0), 1e-5) << i;

    auto shaped = Synth::Tone(440, 0.5f);  // default envelope: short fade in and out at half gain
    EXPECT_EQ(shaped->Sample(0, 0), 0.0f);
    float peak = 0;
    for (float v : shaped->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);
}

// Counts sign changes between neighbouring samples, two for each cycle. Zero counts as positive,
// so a sample of exactly 0 on the way up isn't counted twice.
int ZeroCrossings(const AudioClip& c, int from, int to) {
    int n = 0;
    for (int i = from + 1; i < to; ++i) n += (c.Sample(i - 1, 0) < 0) != (c.Sample(i, 0) < 0);
    return n;
}

TEST(Synth, SweepRisesInPitch) {
    auto clip = Synth::Sweep(100, 1000, 1, Waveform::Sine, Envelope{0, 0, 1, 0, 0, 1});
    const int tenth = clip->samples() / 10;
    // About 2 × 10 Hz-seconds of 100..126 Hz at the start and 2 × 10 × 794..1000 Hz at the end.
    EXPECT_NEAR(ZeroCrossings(*clip, 0, tenth), 22, 2);
    EXPECT_NEAR(ZeroCrossings(*clip, clip->samples() - tenth, clip->samples()), 179, 4);
}

// Mean absolute step between neighbouring samples, lower for smoother sound. The clip needs at
// least two samples, or the division is by zero.
float Roughness(const AudioClip& c) {
    double sum = 0;
    for (int i = 1; i < c.samples(); ++i) sum += std::fabs(c.Sample(i, 0) - c.Sample(i - 1, 0));
    return static_cast<float>(sum / (c.samples() - 1));
}

TEST(Synth, NoiseIsSeededBoundedAndSmoothable) {
    Envelope flat{0, 0, 1, 0, 0, 0.5f};
    auto a = Synth::Noise(0.25f, flat, 7);
    auto b = Synth::Noise(0.25f, flat, 7);
    auto c = Synth::Noise(0.25f, flat, 8);
    EXPECT_EQ(a->data(), b->data());
    EXPECT_NE(a->data(), c->data());
    double mean = 0;
    float peak = 0;
    for (float v : a->data()) {
        mean += v;
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.5f);
    EXPECT_GT(peak, 0.45f);
    EXPECT_NEAR(mean / a->samples(), 0.0, 0.02);

    // Same seed and envelope as `a`, so the smoothing argument alone accounts for the lower
    // roughness.
    auto rumble = Synth::Noise(0.25f, flat, 7, 0.95f);
    EXPECT_LT(Roughness(*rumble), Roughness(*a) / 3);
}

}  // namespace

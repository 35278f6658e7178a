// The synthesiser: waveforms, envelopes and seeded noise written into clips.
#include "engine/audio/Synth.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace vk {

namespace {
// Renders mono clips from a waveform or from noise. Tone, Sweep and Noise each turn the duration
// into a whole number of samples, at least one so the clip is never empty, fill a buffer with
// signal times Envelope::At, and hand it to AudioClip::FromSamples. The envelope gets the length
// recomputed from the rounded count, so its release ends with the clip.
int SampleCount(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds * Synth::kSampleRate))); }

std::string Hz(float f) { return std::to_string(static_cast<int>(std::lround(f))) + " Hz"; }
}  // namespace

float Envelope::At(float t, float seconds) const {
    float a = 1;
    if (attack > 0 && t < attack) a = t / attack;
    else if (decay > 0 && t < attack + decay) a = 1 + (sustain - 1) * (t - attack) / decay;
    else if (t >= attack + decay) a = sustain;
    // The release multiplies whatever stage is active, so it also fades an unfinished attack or
    // decay. With a release of 0.1 in a 1 s clip, t = 0.95 gives a factor of 0.5.
    if (release > 0 && t > seconds - release) a *= std::max(0.0f, (seconds - t) / release);
    return a * std::exp(-exponentialDecay * t) * gain;
}

float Synth::Wave(Waveform w, double phase) {
    // Keeps the fractional part, so any phase lands in one cycle, negative ones too: -0.25 becomes
    // 0.75.
    phase -= std::floor(phase);
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return static_cast<float>(phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4);
        case Waveform::Sawtooth: return static_cast<float>(2 * phase - 1);
    }
    return 0;
}

AudioClipPtr Synth::Tone(float frequency, float seconds, Waveform waveform, const Envelope& envelope) {
    const int n = SampleCount(seconds);
    const float length = static_cast<float>(n) / kSampleRate;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        s[static_cast<size_t>(i)] = Wave(waveform, frequency * t) * envelope.At(static_cast<float>(t), length);
    }
    return AudioClip::FromSamples("tone " + Hz(frequency), s, 1, kSampleRate);
}

AudioClipPtr Synth::Sweep(float fromHz, float toHz, float seconds, Waveform waveform, const Envelope& envelope) {
    const int n = SampleCount(seconds);
    const float length = static_cast<float>(n) / kSampleRate;
    std::vector<float> s(static_cast<size_t>(n));
    // Positive end frequencies sweep by equal ratios, so 100 to 400 Hz passes 200 Hz halfway. A
    // ratio of 0 selects the linear formula, since a logarithm needs both ends above zero.
    const double ratio = fromHz > 0 && toHz > 0 ? std::log(static_cast<double>(toHz) / fromHz) : 0.0;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;
        double f = ratio != 0 ? fromHz * std::exp(ratio * u) : fromHz + (toHz - fromHz) * u;
        s[static_cast<size_t>(i)] = Wave(waveform, phase) * envelope.At(static_cast<float>(i) / kSampleRate, length);
        // The frequency changes with each sample, so phase is summed step by step; this keeps the
        // wave continuous.
        phase += f / kSampleRate;
        phase -= std::floor(phase);
    }
    return AudioClip::FromSamples("sweep " + Hz(fromHz) + " to " + Hz(toHz), s, 1, kSampleRate);
}

AudioClipPtr Synth::Noise(float seconds, const Envelope& envelope, uint32_t seed, float smoothing) {
    const int n = SampleCount(seconds);
    const float length = static_cast<float>(n) / kSampleRate;
    // The cap keeps 1 - k above zero for the division in makeUp.
    const float k = std::clamp(smoothing, 0.0f, 0.999f);
    // A one-pole low-pass shrinks uniform noise's spread by sqrt((1 - k) / (1 + k)); undo that.
    const float makeUp = std::sqrt((1 + k) / (1 - k));
    // Xorshift never leaves a zero state, so seed 0 is replaced. Equal seeds give equal noise.
    uint32_t x = seed ? seed : 0x9e3779b9u;
    float y = 0;
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
        y = k * y + (1 - k) * white;
        // The make-up gain can push peaks past full scale; at k = 0.6 it is 2.
        float v = std::clamp(y * makeUp, -1.0f, 1.0f);
        s[static_cast<size_t>(i)] = v * envelope.At(static_cast<float>(i) / kSampleRate, length);
    }
    return AudioClip::FromSamples("noise", s, 1, kSampleRate);
}

}  // namespace vk

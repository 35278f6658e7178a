// Travel sounds rendered from simple additive and noise synthesis. Each take-off and landing sound follows
// the shell's pulses: it swells as the shell brightens and sinks as it dims, so sight and sound stay together.
#include "content/vortex/TravelSounds.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "src/core/VORNAK.h"

namespace travel_sounds {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kRate = vk::Synth::kSampleRate;

// Low-passed noise: a seeded generator through a one-pole filter.
class Rumble {
public:
    Rumble(uint32_t seed, float smoothing) : state_(seed), smoothing_(smoothing) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        const float white = static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
        value_ = value_ * smoothing_ + white * (1 - smoothing_);
        return value_;
    }

private:
    uint32_t state_;
    float smoothing_;
    float value_ = 0;
};

// A take-off or landing: a grinding swell whose loudness and pitch follow `pulse(t)` in [0, 1], under a
// breath of filtered noise, with an overall envelope `level(t)`.
struct Pulsed {
    double seconds;
    double baseHz;  // the low drone
    double riseHz;  // how far the grind rises at the top of a pulse
    std::function<double(double)> pulse;
    std::function<double(double)> level;
    double harsh = 0;  // 0 smooth, 1 a detuned, buzzing grind
    uint32_t seed = 7;
};

vk::AudioClipPtr Render(const char* name, const Pulsed& p) {
    const int n = static_cast<int>(p.seconds * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    Rumble breath(p.seed, 0.97f);
    Rumble grit(p.seed + 11, 0.6f);
    double phaseA = 0, phaseB = 0, phaseC = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = p.pulse(t);
        const double hz = p.baseHz + p.riseHz * k;
        phaseA += hz / kRate;
        phaseB += hz * (1.5 + 0.006 * p.harsh) / kRate;
        phaseC += hz * 2.01 / kRate;
        // The grind: a soft saw-like stack whose upper partials open with the pulse.
        double tone = std::sin(kTau * phaseA) + 0.45 * k * std::sin(2 * kTau * phaseA) +
                      0.3 * std::sin(kTau * phaseB) + 0.18 * k * std::sin(kTau * phaseC);
        if (p.harsh > 0) tone += p.harsh * 0.35 * (std::fmod(phaseB, 1.0) < 0.5 ? 1.0 : -1.0) * k;
        const double air = breath.Next() * (0.6 + 1.6 * k) + grit.Next() * 0.15 * k;
        const double sample = (tone * (0.25 + 0.75 * k) * 0.22 + air * 0.55) * p.level(t);
        out[static_cast<size_t>(i)] = static_cast<float>(sample);
    }
    return vk::AudioClip::FromSamples(name, out, 1, kRate);
}

// 0 to 1 and back once per period, starting at `start` seconds; 0 before it.
std::function<double(double)> Pulses(double start, double period, double end, bool startHigh = false) {
    return [=](double t) {
        // A pulse that starts high rises into the first one and sinks after the last, so nothing jumps.
        if (t < start) return startHigh ? t / start : 0.0;
        if (t >= end) return startHigh ? std::max(0.0, 1 - (t - end) / 1.5) : 0.0;
        const double phase = std::fmod(t - start, period) / period;
        const double wave = 0.5 - 0.5 * std::cos(kTau * phase);
        return startHigh ? 1 - wave : wave;
    };
}

// Fades in over `in` seconds and out over the last `out`.
std::function<double(double)> Level(double seconds, double in, double out, double gain) {
    return [=](double t) {
        double g = gain;
        if (t < in) g *= t / in;
        if (t > seconds - out) g *= std::max(0.0, (seconds - t) / out);
        return g;
    };
}

// A soft low drum: a falling sine with a felt beater's click.
vk::AudioClipPtr Drum() {
    const double seconds = 1.4;
    const int n = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    Rumble click(3, 0.5f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 48 + 40 * std::exp(-t * 14);
        phase += hz / kRate;
        const double body = std::sin(kTau * phase) * std::exp(-t * 3.2);
        const double beater = click.Next() * std::exp(-t * 60) * 0.6;
        out[static_cast<size_t>(i)] = static_cast<float>((body * 0.42 + beater * 0.5) * std::min(1.0, t * 400));
    }
    return vk::AudioClip::FromSamples("drum", out, 1, kRate);
}

// A seamless loop: every partial makes a whole number of cycles in the clip, and the slow swell too; the
// noise bed runs on past the end and that tail is cross-faded into the start, so the loop point joins two
// neighbouring samples of the same noise.
vk::AudioClipPtr Loop(const char* name, double seconds, const std::vector<double>& partials,
                      const std::vector<double>& gains, int swells, double depth, uint32_t seed) {
    const int n = static_cast<int>(seconds * kRate);
    const int fade = kRate / 4;
    std::vector<float> out(static_cast<size_t>(n));
    Rumble air(seed, 0.985f);
    std::vector<float> bed(static_cast<size_t>(n + fade));
    for (float& v : bed) v = air.Next();
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        double tone = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
            const double cycles = std::round(partials[k] * seconds);
            tone += gains[k] * std::sin(kTau * cycles * t);
        }
        const double swell = 1 - depth * (0.5 - 0.5 * std::cos(kTau * swells * t));
        double noise = bed[static_cast<size_t>(i)];
        if (i < fade) {
            const double w = static_cast<double>(i) / fade;
            noise = noise * w + bed[static_cast<size_t>(n + i)] * (1 - w);
        }
        out[static_cast<size_t>(i)] = static_cast<float>((tone * 0.2 + noise * 0.35) * swell);
    }
    return vk::AudioClip::FromSamples(name, out, 1, kRate);
}

struct Clips {
    vk::AudioClipPtr demat, mat, fastDemat, fastMat, emergencyDemat, emergencyMat, drum, timeColumn, emergencyFlight;
};

const Clips& All() {
    static const Clips clips = [] {
        Clips c;
        // Standard take-off, 11.7 s from its cue: 1.5 s rising, four pulse pairs of 1.8 s, a 3 s fade.
        c.demat = Render("demat", {11.7, 70, 60, Pulses(1.5, 1.8, 8.7, true), Level(11.7, 1.2, 3.2, 0.8)});
        // Standard landing, 20 s: 3 s gathering, eight pulse pairs of 2 s, a settling second.
        c.mat = Render("mat", {20, 66, 55, Pulses(3, 2, 19), Level(20, 2.5, 1.5, 0.8), 0, 9});
        c.fastDemat = Render("fastDemat", {5.0, 84, 70, Pulses(0, 2, 4, true), Level(5.0, 0.2, 1.1, 0.75), 0, 13});
        c.fastMat = Render("fastMat", {5.0, 80, 70, Pulses(0, 2, 4), Level(5.0, 0.3, 1.0, 0.75), 0, 17});
        c.emergencyDemat = Render("emergencyDemat",
                                  {20.7, 58, 80, Pulses(1.5, 1.8, 17.7, true), Level(20.7, 0.8, 3.2, 0.75), 0.8, 21});
        c.emergencyMat = Render("emergencyMat", {20, 56, 80, Pulses(3, 2, 19), Level(20, 2.5, 1.5, 0.75), 0.8, 25});
        c.drum = Drum();
        // The time column's hum: an open fifth over a low root, swelling twice per loop.
        c.timeColumn = Loop("timeColumn", 4.0, {55, 82.5, 110, 220.5}, {1.0, 0.6, 0.35, 0.08}, 2, 0.35, 31);
        // The emergency loop: a tense tritone that throbs four times per loop.
        c.emergencyFlight = Loop("emergencyFlight", 4.0, {49, 69.3, 98, 138.6}, {1.0, 0.7, 0.3, 0.2}, 4, 0.6, 37);
        return c;
    }();
    return clips;
}

}  // namespace

void Assign(VORNAK& vessel) {
    const Clips& c = All();
    vessel.demat = c.demat;
    vessel.mat = c.mat;
    vessel.fastDemat = c.fastDemat;
    vessel.fastMat = c.fastMat;
    vessel.emergencyDemat = c.emergencyDemat;
    vessel.emergencyMat = c.emergencyMat;
    vessel.timeColumnClip = c.timeColumn;
    vessel.emergencyFlight = c.emergencyFlight;
    if (vessel.drum) vessel.drum->SetClip(c.drum);
    if (vessel.timeColumn) vessel.timeColumn->SetClip(c.timeColumn);
}

}  // namespace travel_sounds

// A small synthesiser for content: tones, sweeps and noise rendered into mono clips.
#pragma once
#include <cstdint>
#include "engine/audio/AudioClip.h"

namespace vk {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

// Amplitude over the sound: rise over `attack`, fall to `sustain` over `decay`, hold, and fade to 0 over
// the last `release` seconds; the whole is also multiplied by e^(−exponentialDecay · t) and by `gain`.
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.005f;
    float exponentialDecay = 0;
    float gain = 0.5f;
    // The amplitude at `t` seconds into a sound of `seconds`.
    float At(float t, float seconds) const;
};

struct Synth {
    static constexpr int kSampleRate = 44100;
    static AudioClipPtr Tone(float frequency, float seconds, Waveform waveform = Waveform::Sine,
                             const Envelope& envelope = {});
    // Frequency glides exponentially from `fromHz` to `toHz`.
    static AudioClipPtr Sweep(float fromHz, float toHz, float seconds, Waveform waveform = Waveform::Sine,
                              const Envelope& envelope = {});
    // Seeded, so content sounds the same on every run. `smoothing` in [0, 1) low-passes the noise
    // (0 is white hiss; 0.9 and above a rumble); its loudness is kept about the same.
    static AudioClipPtr Noise(float seconds, const Envelope& envelope = {}, uint32_t seed = 1, float smoothing = 0);
    // One cycle of the waveform at phase in [0, 1): sine, square, triangle (rising from 0) and sawtooth.
    static float Wave(Waveform waveform, double phase);
};

}  // namespace vk

// Procedural textures (tiles, panels, plating, brushed metal, the screen saver) and synthesised room sounds.
#include "content/interior/RoomTextures.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/audio/Synth.h"
#include "engine/math/Mathf.h"
#include "engine/render/Noise.h"

namespace {

vk::Color Shade(vk::Color c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }
vk::Color Mix(vk::Color a, vk::Color b, float t) { return vk::Color::Lerp(a, b, t); }

template <class F>
std::shared_ptr<vk::Texture2D> Paint(int size, F pixel) {
    auto tex = std::make_shared<vk::Texture2D>(size, size, true);
    std::vector<vk::Color> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] = pixel((x + 0.5f) / size, (y + 0.5f) / size);
    tex->SetPixels(pixels);
    tex->Apply();
    return tex;
}

float Grime(float u, float v, int seed) { return vk::Noise::Fbm(vk::Vector3(u * 9, v * 9, 0.5f), 4, seed); }

}  // namespace

namespace room_textures {

std::shared_ptr<vk::Texture2D> Floor(const RoomStyle& s) {
    // One texture holds 2 × 2 tiles, so neighbouring tiles differ a little.
    return Paint(256, [&](float u, float v) {
        const float fu = std::fmod(u * 2, 1.0f), fv = std::fmod(v * 2, 1.0f);
        const float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
        const int tile = static_cast<int>(u * 2) + 2 * static_cast<int>(v * 2);
        const float tone = 0.9f + 0.12f * static_cast<float>((tile * 7 + s.seed) % 4) / 3.0f;
        vk::Color c = Shade(s.floorTile, tone * (0.85f + 0.3f * Grime(u, v, s.seed)));
        // A raised rim round each tile, then the glowing seam.
        if (edge < 0.06f) c = Shade(c, 1.25f);
        if (edge < 0.02f) c = s.floorSeam;
        // A small inset disc at each tile's centre.
        const float d = std::hypot(fu - 0.5f, fv - 0.5f);
        if (d > 0.16f && d < 0.19f) c = Shade(c, 0.7f);
        return c;
    });
}

std::shared_ptr<vk::Texture2D> Wall(const RoomStyle& s) {
    return Paint(256, [&](float u, float v) {
        const float ribs = static_cast<float>(std::max(1, s.ribs));
        const float fu = std::fmod(u * ribs, 1.0f);
        vk::Color c = Shade(s.wallPanel, 0.85f + 0.25f * Grime(u, v, s.seed + 3));
        // Ribs between the panels, bevelled.
        if (fu < 0.08f || fu > 0.92f) c = Shade(s.wall, fu < 0.04f || fu > 0.96f ? 0.7f : 1.1f);
        // A groove line at a third of the height, and a lower kick plate.
        if (std::fabs(v - 0.62f) < 0.008f) c = Shade(c, 0.55f);
        if (v < 0.12f) c = Shade(s.wall, 0.9f + 0.1f * Grime(u * 3, v, s.seed));
        // Rivets along the ribs.
        const float rv = std::fmod(v * 10, 1.0f);
        const float ru = fu < 0.5f ? fu - 0.04f : fu - 0.96f;
        if (std::hypot(ru * ribs * 4, (rv - 0.5f) * 0.4f) < 0.05f) c = Shade(s.trim, 0.9f);
        return c;
    });
}

std::shared_ptr<vk::Texture2D> Plating(vk::Color base, vk::Color line, int seed) {
    return Paint(256, [&](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        const float a = std::atan2(v - 0.5f, u - 0.5f);
        vk::Color c = Shade(base, 0.85f + 0.25f * Grime(u, v, seed));
        const float ring = std::fmod(r * 9, 1.0f);
        if (ring < 0.05f) c = Mix(c, line, 0.6f);
        const float spoke = std::fmod((a + 3.14159265f) / 6.2831853f * 12, 1.0f);
        if (spoke < 0.02f && r > 0.12f) c = Shade(c, 0.7f);
        return c;
    });
}

std::shared_ptr<vk::Texture2D> Brushed(vk::Color base, int seed) {
    return Paint(128, [&](float u, float v) {
        const float streak = vk::Noise::Value(vk::Vector3(u * 3, v * 90, 0.3f), seed);
        return Shade(base, 0.82f + 0.3f * streak);
    });
}

std::shared_ptr<vk::VideoClip> ScreenSaver(const RoomStyle& s) {
    auto clip = std::make_shared<vk::VideoClip>();
    clip->name = s.name + " screen saver";
    clip->width = 320;
    clip->height = 180;
    clip->frameRate = 15;
    const vk::Color dim = Shade(s.floorTile, 0.35f);
    const std::array<float, 3> glow{s.glow.r, s.glow.g, s.glow.b}, base{dim.r, dim.g, dim.b},
        accent{s.trim.r, s.trim.g, s.trim.b};
    // Rings that flow outward, crossed by a slow spiral, over a dim field. Each wave is sin(phase - speed·t);
    // the phases and the falloffs depend on the pixel only, so they are worked out once and every frame
    // turns the waves by the angle-sum rule: a few multiplications a pixel instead of five transcendentals
    // (which took more of the room's frame than everything else together). Each quantity is a row of its
    // own, so the frame's loop runs over plain arrays several pixels at a time.
    struct Fields {
        std::vector<float> ringSin, ringCos, spiralSin, spiralCos, falloff, core;
    };
    auto fields = std::make_shared<Fields>();
    for (int y = 0; y < clip->height; ++y) {
        for (int x = 0; x < clip->width; ++x) {
            const float u = (x - clip->width * 0.5f) / clip->height, v = (y - clip->height * 0.5f) / clip->height;
            const float r = std::sqrt(u * u + v * v);
            const float ring = r * 26, spiral = std::atan2(v, u) * 3 + r * 12;
            fields->ringSin.push_back(std::sin(ring));
            fields->ringCos.push_back(std::cos(ring));
            fields->spiralSin.push_back(std::sin(spiral));
            fields->spiralCos.push_back(std::cos(spiral));
            fields->falloff.push_back(std::exp(-r * 1.6f));
            fields->core.push_back(std::exp(-r * r * 40));
        }
    }
    clip->generator = [glow, base, accent, fields](vk::Texture2D& target, double time, long long) {
        const size_t count = fields->core.size();
        if (static_cast<size_t>(target.width()) * target.height() != count) return;
        const float t = static_cast<float>(time);
        const float ringTurnSin = std::sin(t * 2.2f), ringTurnCos = std::cos(t * 2.2f);
        const float spiralTurnSin = std::sin(t * 0.9f), spiralTurnCos = std::cos(t * 0.9f);
        const float pulse = 0.7f + 0.3f * std::sin(t * 3);
        const float* __restrict ringSin = fields->ringSin.data();
        const float* __restrict ringCos = fields->ringCos.data();
        const float* __restrict spiralSin = fields->spiralSin.data();
        const float* __restrict spiralCos = fields->spiralCos.data();
        const float* __restrict falloff = fields->falloff.data();
        const float* __restrict core = fields->core.data();
        std::uint8_t* __restrict p = target.data();
        // The colours in locals, so that the writes through the pixel pointer cannot make the loop read them again.
        const float baseR = base[0], baseG = base[1], baseB = base[2];
        const float glowR = glow[0] - baseR, glowG = glow[1] - baseG, glowB = glow[2] - baseB;
        const float accentR = accent[0], accentG = accent[1], accentB = accent[2];
        // Every weight below is within 0..1 but the glow's (which can pass 1), so the colours mixed from them
        // are too, and the loop needs only that one limit: written as arithmetic, it leaves the loop free of
        // branches for the compiler to run several pixels at a time.
        auto byte = [](float v) { return static_cast<std::uint8_t>(static_cast<int>(v * 255)); };
        for (size_t i = 0; i < count; ++i) {
            const float rings = 0.5f + 0.5f * (ringSin[i] * ringTurnCos - ringCos[i] * ringTurnSin);
            const float spiral = 0.5f + 0.5f * (spiralSin[i] * spiralTurnCos - spiralCos[i] * spiralTurnSin);
            const float rings2 = rings * rings;
            const float k = rings2 * rings2 * rings2 * (0.35f + 0.65f * spiral) * falloff[i];
            const float glowing = k * 1.4f;
            const float toGlow = 0.5f * (glowing + 1 - std::fabs(glowing - 1)), toAccent = core[i] * pulse;
            const float r = baseR + glowR * toGlow, g = baseG + glowG * toGlow, b = baseB + glowB * toGlow;
            p[4 * i] = byte(r + (accentR - r) * toAccent);
            p[4 * i + 1] = byte(g + (accentG - g) * toAccent);
            p[4 * i + 2] = byte(b + (accentB - b) * toAccent);
            p[4 * i + 3] = 255;
        }
    };
    return clip;
}

}  // namespace room_textures

namespace room_sounds {

using vk::Envelope;
using vk::Synth;
using vk::Waveform;

namespace {
// Sums clips sample by sample (the first sets the length) into a new clip.
vk::AudioClipPtr Layer(const std::string& name, std::initializer_list<vk::AudioClipPtr> parts) {
    std::vector<float> sum;
    for (const auto& p : parts) {
        if (!p) continue;
        if (sum.empty()) sum.assign(p->data().size(), 0.0f);
        for (size_t i = 0; i < sum.size() && i < p->data().size(); ++i) sum[i] += p->data()[i];
    }
    return vk::AudioClip::FromSamples(name, sum, 1, Synth::kSampleRate);
}
Envelope Env(float attack, float release, float gain, float decayRate = 0) {
    Envelope e;
    e.attack = attack;
    e.release = release;
    e.gain = gain;
    e.exponentialDecay = decayRate;
    return e;
}
}  // namespace

vk::AudioClipPtr Hum(int seed) {
    // Whole cycles of 55 Hz and its fifth in four seconds, so the loop has no seam.
    return Layer("Console hum", {Synth::Tone(55, 4, Waveform::Sine, Env(0, 0, 0.22f)),
                                 Synth::Tone(82.5f, 4, Waveform::Triangle, Env(0, 0, 0.06f)),
                                 Synth::Noise(4, Env(0, 0, 0.03f), static_cast<uint32_t>(seed), 0.97f)});
}
vk::AudioClipPtr PowerUp() {
    return Layer("Power up", {Synth::Sweep(40, 220, 3.2f, Waveform::Sawtooth, Env(0.4f, 0.8f, 0.12f)),
                              Synth::Sweep(80, 440, 3.2f, Waveform::Sine, Env(0.6f, 0.8f, 0.15f))});
}
vk::AudioClipPtr PowerDown() {
    return Layer("Power down", {Synth::Sweep(220, 35, 3.5f, Waveform::Sawtooth, Env(0.05f, 1.2f, 0.12f)),
                                Synth::Sweep(440, 60, 3.5f, Waveform::Sine, Env(0.05f, 1.2f, 0.14f))});
}
std::vector<vk::AudioClipPtr> Groans(int seed) {
    std::vector<vk::AudioClipPtr> clips;
    const float starts[] = {70, 95, 60};
    for (int i = 0; i < 3; ++i)
        clips.push_back(Layer("Groan " + std::to_string(i + 1),
                              {Synth::Sweep(starts[i], starts[i] * 0.7f, 2.2f, Waveform::Sawtooth, Env(0.5f, 0.9f, 0.08f)),
                               Synth::Noise(2.2f, Env(0.6f, 0.9f, 0.05f), static_cast<uint32_t>(seed + i), 0.95f)}));
    return clips;
}
vk::AudioClipPtr LowFuelWarning() {
    return Layer("Low energy", {Synth::Tone(440, 0.9f, Waveform::Square, Env(0.01f, 0.1f, 0.08f)),
                                Synth::Tone(330, 0.9f, Waveform::Square, Env(0.45f, 0.1f, 0.08f))});
}
vk::AudioClipPtr ThrottleUp() { return Synth::Sweep(300, 700, 0.25f, Waveform::Triangle, Env(0.01f, 0.08f, 0.25f)); }
vk::AudioClipPtr ThrottleDown() { return Synth::Sweep(700, 300, 0.25f, Waveform::Triangle, Env(0.01f, 0.08f, 0.25f)); }
vk::AudioClipPtr ThrottleDownAlert() { return Synth::Tone(880, 0.4f, Waveform::Square, Env(0.01f, 0.1f, 0.1f)); }
vk::AudioClipPtr Handbrake() {
    return Layer("Handbrake", {Synth::Noise(0.35f, Env(0.002f, 0.2f, 0.3f, 8), 5, 0.6f),
                               Synth::Tone(120, 0.35f, Waveform::Square, Env(0.002f, 0.2f, 0.1f, 10))});
}
vk::AudioClipPtr Music(int seed) {
    // A slow arpeggio over a drone, eight seconds, looped.
    const float notes[] = {220, 261.63f, 329.63f, 392, 329.63f, 261.63f, 246.94f, 293.66f};
    const int n = 8;
    const float beat = 1.0f;
    std::vector<float> mix(static_cast<size_t>(Synth::kSampleRate * beat * n), 0.0f);
    for (int i = 0; i < n; ++i) {
        auto tone = Synth::Tone(notes[(i + seed) % n], beat * 1.5f, Waveform::Triangle, Env(0.05f, 0.8f, 0.1f));
        const size_t start = static_cast<size_t>(i * beat * Synth::kSampleRate);
        for (size_t k = 0; k < tone->data().size(); ++k) mix[(start + k) % mix.size()] += tone->data()[k];
    }
    auto drone = Synth::Tone(110, beat * n, Waveform::Sine, Env(0, 0, 0.08f));
    for (size_t k = 0; k < mix.size() && k < drone->data().size(); ++k) mix[k] += drone->data()[k];
    return vk::AudioClip::FromSamples("Room music", mix, 1, Synth::kSampleRate);
}
vk::AudioClipPtr Steps(float stepsPerSecond, int seed) {
    const float period = 1.0f / stepsPerSecond;
    auto knock = Layer("Step", {Synth::Noise(period, Env(0.001f, period * 0.7f, 0.35f, 30), static_cast<uint32_t>(seed), 0.85f),
                                Synth::Tone(90, period, Waveform::Sine, Env(0.001f, period * 0.7f, 0.3f, 25))});
    return knock;
}
vk::AudioClipPtr Thud(int seed) {
    return Layer("Thud", {Synth::Noise(0.3f, Env(0.001f, 0.2f, 0.4f, 14), static_cast<uint32_t>(seed), 0.9f),
                          Synth::Tone(60, 0.3f, Waveform::Sine, Env(0.001f, 0.2f, 0.35f, 12))});
}

}  // namespace room_sounds

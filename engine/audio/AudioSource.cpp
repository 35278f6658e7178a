// Audio source: play state, positions moved by frame time × pitch, and mixing of the clip and one-shots.
#include "engine/audio/AudioSource.h"
#include <algorithm>
#include <cmath>
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace vk {

namespace {
// Frame times are floats: 60 frames of 1/60 s may sum a hair under 1 s. A sound that is this close to its
// end counts as finished, so a one-second clip ends on frame 60 and not 61.
double EndTolerance(int samples) { return 1e-3 + 1e-6 * samples; }
}  // namespace

// The system holds a raw pointer from construction to destruction, whether or not the source is
// enabled; a disabled one is silent because OnDisable stops it.
AudioSource::AudioSource() { World::Get().Service<AudioSystem>().Register(this); }

AudioSource::~AudioSource() {
    // The world or its audio service may already be gone at teardown, so both are looked up before
    // use.
    if (World::Exists())
        if (auto* sys = World::Get().FindService<AudioSystem>()) sys->Unregister(this);
}

void AudioSource::SetClip(AudioClipPtr c) {
    // Setting the same clip again must not interrupt it, so the reset below runs only for a real
    // change. That reset leaves paused_ as it was.
    if (c == clip_) return;
    clip_ = std::move(c);
    playing_ = false;
    delay_ = 0;
    main_ = Voice{};
}

void AudioSource::SetVolume(float v) { volume_ = Mathf::Clamp01(v); }
void AudioSource::SetPitch(float p) { pitch_ = Mathf::Clamp(p, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float v) { spatialBlend_ = Mathf::Clamp01(v); }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("Can not ") + what + " a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play") || !clip_) return;
    main_ = Voice{clip_, pitch_ < 0 ? static_cast<double>(clip_->samples()) : 0.0, 1};
    playing_ = true;
    paused_ = false;
    delay_ = 0;
}

void AudioSource::PlayDelayed(float seconds) {
    Play();
    // Play zeroes delay_, so the delay has to be set after it.
    if (playing_) delay_ = std::max(0.0f, seconds);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    main_.position = 0;
    oneShots_.clear();
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c || !CanPlay("play a one-shot on")) return;
    oneShots_.push_back(Voice{c, pitch_ < 0 ? static_cast<double>(c->samples()) : 0.0, volumeScale});
}

bool AudioSource::isPlaying() const { return audible(); }

float AudioSource::time() const {
    if (!clip_) return 0;
    return static_cast<float>(main_.position / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    main_.position = std::clamp(static_cast<double>(seconds) * clip_->frequency(), 0.0,
                                static_cast<double>(clip_->samples()));
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip_) return;
    main_.position = std::clamp(samples, 0, clip_->samples());
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

// A disabled or deactivated source falls silent and starts over when it is enabled again.
void AudioSource::OnDisable() { Stop(); }

bool AudioSource::AdvanceVoice(Voice& v, double seconds, bool looping) const {
    const double length = v.clip->samples();
    // Positions count the clip's own frames: 1/60 s of a 44100 Hz clip at pitch 2 moves 1470
    // frames.
    v.position += seconds * v.clip->frequency() * pitch_;
    const double tol = EndTolerance(v.clip->samples());
    if (v.position >= length - tol || v.position < 0) {
        if (!looping) return false;
        // fmod keeps the sign of the position, hence the correction below: in a 100-frame loop,
        // 105 becomes 5 and -3 becomes 97.
        v.position = std::fmod(v.position, length);
        if (v.position < 0) v.position += length;
        // A position a hair short of the end is still there after fmod, so it snaps to the loop's
        // start.
        if (length - v.position <= tol) v.position = 0;
    }
    return true;
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    if (playing_ && main_.clip) {
        double t = seconds;
        if (delay_ > 0) {
            // Float frame times: a delay within a microsecond of done is done, with nothing left over.
            delay_ -= t;
            // Only the time left after the delay moves the clip: a 0.010 s delay in a 0.016 s
            // frame leaves 0.006 s. While the delay is still running, t is 0 and the position
            // holds.
            t = delay_ < -1e-6 ? -delay_ : 0;
            if (delay_ <= 1e-6) delay_ = 0;
        }
        if (t > 0 && !AdvanceVoice(main_, t, loop_)) {
            playing_ = false;
            main_.position = 0;
        }
    }
    // One-shots ignore the delay and the loop flag. The predicate moves each voice and also
    // reports whether it has ended, so a voice is dropped in the same frame it runs out.
    std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, seconds, false); });
}

void AudioSource::MixVoice(const Voice& v, bool looping, float* out, int startFrame, int frames, int rate,
                           float gainL, float gainR) const {
    const AudioClip& c = *v.clip;
    const int n = c.samples();
    const double length = n;
    // Clip frames per output frame, which also converts the sample rate: a 44100 Hz clip at pitch
    // 1 and 48000 Hz output steps 0.91875. MixVoice works on a copy of the position; only Advance
    // moves the real one.
    const double step = static_cast<double>(c.frequency()) * pitch_ / rate;
    double p = v.position;
    for (int i = startFrame; i < frames; ++i) {
        if (p >= length || p < 0) {
            if (!looping) break;
            p = std::fmod(p, length);
            if (p < 0) p += length;
        }
        int i0 = static_cast<int>(p);
        // The last frame has no right-hand neighbour: a loop blends into frame 0 so the seam is
        // smooth, while a single play repeats the last frame.
        int i1 = i0 + 1 < n ? i0 + 1 : (looping ? 0 : i0);
        float f = static_cast<float>(p - i0);
        float l = c.Sample(i0, 0) + (c.Sample(i1, 0) - c.Sample(i0, 0)) * f;
        float r = c.Sample(i0, 1) + (c.Sample(i1, 1) - c.Sample(i0, 1)) * f;
        out[2 * i] += l * gainL;
        out[2 * i + 1] += r * gainR;
        p += step;
    }
}

void AudioSource::MixInto(float* out, int frames, const MixContext& ctx) const {
    // At pitch 0 the position holds, and mixing would repeat one sample value as a constant
    // offset, so the source is skipped.
    if (!audible() || mute_ || pitch_ == 0) return;
    float gain = volume_ * (ignoreListenerVolume_ ? 1.0f : ctx.listenerVolume);
    float gainL = gain, gainR = gain;
    if (spatialBlend_ > 0 && ctx.hasListener) {
        Vector3 to = transform()->position() - ctx.listenerPosition;
        float dist = to.magnitude();
        float d = std::min(dist, maxDistance_);
        // Full level up to minDistance_, then inverse falloff: with a minimum of 1, distance 4
        // gives 0.25. Past maxDistance_ the level stops falling instead of dropping to zero.
        float attenuation = minDistance_ / std::max(d, minDistance_);
        float pan = dist > 1e-5f ? Vector3::Dot(to / dist, ctx.listenerRight) * spatialBlend_ : 0.0f;
        float g = Mathf::Lerp(1.0f, attenuation, spatialBlend_);
        // Panning only lowers the far side: pan 0.5 halves the left gain and leaves the right one
        // alone.
        gainL *= g * (1.0f - std::max(pan, 0.0f));
        gainR *= g * (1.0f + std::min(pan, 0.0f));
    }
    if (gainL == 0 && gainR == 0) return;
    if (playing_ && main_.clip) {
        // Mixing runs before Advance, so delay_ is still measured from the start of this block:
        // 0.01 s at 48000 Hz starts the clip at frame 480. A delay longer than the block is capped
        // to frames, which mixes nothing.
        int start = std::min(frames, static_cast<int>(std::lround(delay_ * ctx.outputRate)));
        MixVoice(main_, loop_, out, start, frames, ctx.outputRate, gainL, gainR);
    }
    for (const Voice& v : oneShots_)
        MixVoice(v, false, out, 0, frames, ctx.outputRate, gainL * v.volumeScale, gainR * v.volumeScale);
}

}  // namespace vk

// Audio source component: plays a clip (looped or once) and overlapping one-shots, driven by the frame clock.
#pragma once
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace vk {

// What the mixer knows of the listener for one frame.
struct MixContext {
    int outputRate = 48000;
    float listenerVolume = 1;
    bool hasListener = false;
    Vector3 listenerPosition;
    Vector3 listenerRight{1, 0, 0};
};

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the clip that was playing (one-shots go on).
    void SetClip(AudioClipPtr c);
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    // Clamped to [-3, 3]; the play position moves by frame time × pitch, so 0 holds it and negative plays back.
    void SetPitch(float p);
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    // 0 is flat stereo; toward 1 the source fades with distance from the listener (inverse rolloff from
    // minDistance) and pans to its side. There is no Doppler or occlusion.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float v);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = d > 0 ? d : 0.01f; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool v) { ignoreListenerVolume_ = v; }

    // Plays the clip from the start (from the end with a negative pitch), restarting it if it was playing.
    // A source that is not active and enabled only warns.
    void Play();
    void PlayDelayed(float seconds);
    // Stops the clip and every one-shot; the position returns to 0.
    void Stop();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever else plays on the source, at volume × volumeScale; it follows the
    // source's pitch, mute, pause and stop.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);

    // The clip (also while waiting out a delay) or any one-shot is playing and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // Position of the clip in seconds and in sample frames.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const { return static_cast<int>(main_.position); }
    void SetTimeSamples(int samples);

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

    // Called by the audio system once a frame: adds this frame's sound to `out` (interleaved stereo), then
    // moves the positions on by `seconds` of frame time.
    void MixInto(float* out, int frames, const MixContext& ctx) const;
    void Advance(double seconds);
    bool audible() const { return !paused_ && (playing_ || !oneShots_.empty()); }

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // sample frames
        float volumeScale = 1;
    };
    bool CanPlay(const char* what) const;
    // False once a non-looping voice has run off either end.
    bool AdvanceVoice(Voice& v, double seconds, bool looping) const;
    void MixVoice(const Voice& v, bool looping, float* out, int startFrame, int frames, int rate, float gainL,
                  float gainR) const;

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1, pitch_ = 1;
    bool mute_ = false, playOnAwake_ = true;
    float spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500;
    bool ignoreListenerPause_ = false, ignoreListenerVolume_ = false;

    Voice main_;
    bool playing_ = false, paused_ = false;
    double delay_ = 0;
    std::vector<Voice> oneShots_;
};

}  // namespace vk

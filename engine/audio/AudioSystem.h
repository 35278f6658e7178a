// The audio world service: advances every source with the frame clock and mixes them into the output device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/World.h"

namespace vk {

class AudioSource;
class AudioListener;

// Play positions follow the frame clock, never the device: the mixer renders exactly the frame time it
// advanced, and queues it to SDL (float32 stereo at 48 kHz). A virtual-clock run therefore ends sounds on
// the same frame every time, whatever device is open. Without SDL audio (or when told to), the null device
// keeps positions moving and renders nothing.
class AudioSystem : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Audio);
    static constexpr int kOutputRate = 48000;
    static constexpr int kOutputChannels = 2;

    AudioSystem();
    ~AudioSystem() override;

    // Process-wide: worlds made afterwards use the null device (headless runs that want no SDL audio).
    static void ForceNullDevice(bool force);

    void OnFrameStart() override;
    // Renders and advances `seconds` of sound; OnFrameStart calls it with the unscaled frame time.
    void Step(double seconds);

    bool hasDevice() const { return device_ != 0; }
    const std::string& deviceDriver() const { return driver_; }

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool p) { listenerPaused_ = p; }

    // Keeps every rendered sample (interleaved stereo, before the device queue) for inspection.
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Register(AudioListener* l);
    void Unregister(AudioListener* l);
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    bool SourceRuns(const AudioSource* s) const;

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    std::string driver_ = "null";
    double outputCarry_ = 0;  // fraction of an output frame owed from earlier frames
    std::vector<float> mix_;
    bool capture_ = false;
    std::vector<float> captured_;
};

}  // namespace vk

// The audio service: the SDL output device (or none), the per-frame mix and the advance of every source.
#include "engine/audio/AudioSystem.h"
#include <SDL.h>
#include <algorithm>
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace vk {

namespace {
bool gForceNull = false;
// When the device queue runs dry (at the start, or after a frame long enough to starve it) it is refilled
// with this much silence ahead of the mix: enough to ride out a slow frame, little enough that a sound
// starts within a few frames. Refilling only when dry keeps gaps out of steady play, where the device
// drains the queue in chunks. Past the upper bound (virtual-clock runs outpace the device) frames are
// advanced without being rendered.
constexpr int kPrefillFrames = 2048;
constexpr int kMaxQueuedFrames = AudioSystem::kOutputRate / 4;
constexpr int kBytesPerFrame = AudioSystem::kOutputChannels * static_cast<int>(sizeof(float));
}  // namespace

void AudioSystem::ForceNullDevice(bool force) { gForceNull = force; }

AudioSystem::AudioSystem() {
    if (gForceNull) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no SDL audio (") + SDL_GetError() + "), sound is silent");
        return;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Info(std::string("Audio: no output device (") + SDL_GetError() + "), sound is silent");
        return;
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::SetListenerVolume(float v) { listenerVolume_ = Mathf::Clamp01(v); }

void AudioSystem::Register(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }
void AudioSystem::Register(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void AudioSystem::Unregister(AudioListener* l) { std::erase(listeners_, l); }

void AudioSystem::OnFrameStart() { Step(World::Get().time().unscaledDeltaTime); }

bool AudioSystem::SourceRuns(const AudioSource* s) const { return !listenerPaused_ || s->ignoreListenerPause(); }

void AudioSystem::Step(double seconds) {
    if (seconds <= 0) return;
    outputCarry_ += seconds * kOutputRate;
    const int frames = static_cast<int>(outputCarry_);
    outputCarry_ -= frames;

    const bool toDevice =
        device_ != 0 && static_cast<int>(SDL_GetQueuedAudioSize(device_)) / kBytesPerFrame < kMaxQueuedFrames;
    if ((toDevice || capture_) && frames > 0) {
        mix_.assign(static_cast<size_t>(frames) * kOutputChannels, 0.0f);
        MixContext ctx;
        ctx.outputRate = kOutputRate;
        ctx.listenerVolume = listenerVolume_;
        if (!listeners_.empty()) {
            Transform* t = listeners_.front()->transform();
            ctx.hasListener = true;
            ctx.listenerPosition = t->position();
            ctx.listenerRight = t->right();
        }
        for (AudioSource* s : sources_)
            if (SourceRuns(s)) s->MixInto(mix_.data(), frames, ctx);
        for (float& v : mix_) v = Mathf::Clamp(v, -1.0f, 1.0f);
        if (capture_) captured_.insert(captured_.end(), mix_.begin(), mix_.end());
        if (toDevice) {
            if (SDL_GetQueuedAudioSize(device_) == 0) {
                std::vector<float> silence(static_cast<size_t>(kPrefillFrames) * kOutputChannels, 0.0f);
                SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
            }
            SDL_QueueAudio(device_, mix_.data(), static_cast<Uint32>(mix_.size() * sizeof(float)));
        }
    }
    for (AudioSource* s : sources_)
        if (SourceRuns(s)) s->Advance(seconds);
}

}  // namespace vk

// The audio listener component and the global listener volume and pause of the current world.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace vk {

AudioListener::~AudioListener() {
    if (World::Exists())
        if (auto* sys = World::Get().FindService<AudioSystem>()) sys->Unregister(this);
}

void AudioListener::OnEnable() { World::Get().Service<AudioSystem>().Register(this); }
void AudioListener::OnDisable() { World::Get().Service<AudioSystem>().Unregister(this); }

float AudioListener::volume() { return World::Get().Service<AudioSystem>().listenerVolume(); }
void AudioListener::SetVolume(float v) { World::Get().Service<AudioSystem>().SetListenerVolume(v); }
bool AudioListener::pause() { return World::Get().Service<AudioSystem>().listenerPaused(); }
void AudioListener::SetPause(bool p) { World::Get().Service<AudioSystem>().SetListenerPaused(p); }

}  // namespace vk

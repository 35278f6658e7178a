// The audio listener: where the world is heard from, and the global volume and pause of all sound.
#pragma once
#include "engine/core/Component.h"

namespace vk {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

    // Global for the current world: scales every source (clamped to [0, 1]).
    static float volume();
    static void SetVolume(float v);
    // While paused, sources hold their positions and are silent, except those that ignore the pause.
    static bool pause();
    static void SetPause(bool p);
};

}  // namespace vk

// The console room: its power-up and power-down, and the short sound cues the vessel asks for.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/VideoPlayer.h"
#include "src/interior/TimeColumn.h"

class VORNAKInterior : public vk::Component {
public:
    // Authored: the clip the monitor's video player shows once the room powers up.
    std::shared_ptr<vk::VideoClip> screenSaver;
    // Authored: where the walking player is put when the interior is spawned.
    vk::Ref<vk::Transform> spawnPoint;
    vk::Ref<TimeColumn> timeColumn;
    // Looping hum of the console; its volume is the power level heard. Authored to play on load.
    vk::Ref<vk::AudioSource> mainConsoleHum;
    // One-shot cues.
    vk::Ref<vk::AudioSource> effects;
    vk::AudioClipPtr powerDown, powerUp, lowFuelWarning, throttleDownAlert, throttleUp, throttleDown, handbrake;
    // True between the end of power-up and the end of power-down.
    bool poweredOn = false;

    // Power-up: at once with `instant`, else the hum rises for 3.5 s while the routine goes on after a frame.
    vk::Routine Startup(bool instant);
    // Power-down: the hum fades for 3.5 s, then stops; the routine ends after 5 s.
    vk::Routine Shutdown();

    void LowFuelWarning() { PlayCue(lowFuelWarning); }
    void ThrottleDownAlert() { PlayCue(throttleDownAlert); }
    void ThrottleDown() { PlayCue(throttleDown); }
    void ThrottleUp() { PlayCue(throttleUp); }
    void PlayHandbrake() { PlayCue(handbrake); }

    bool wantsFrameCallbacks() const override { return false; }

private:
    void PlayCue(const vk::AudioClipPtr& clip);
    vk::TweenHandle humFade_;
};

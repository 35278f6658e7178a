// The console room: its power-up and power-down, groans, lights, doors, visibility, sound and music, the console
// screens, the reflection probe, the short sound cues the vessel asks for, and the walking player's gravity.
#pragma once
#include <memory>
#include <utility>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/VideoPlayer.h"
#include "src/interior/LensFlareController.h"
#include "src/interior/TimeColumn.h"
#include "src/scripting/StateDump.h"

class VORNAKInterior : public vk::Component, public IDescribeState {
public:
    static constexpr float kPowerSeconds = 3.5f;
    static constexpr float kLightsSeconds = 0.25f;
    static constexpr float kDoorSeconds = 0.5f;
    static constexpr float kRoomGravity = 9.81f;

    // Raised with "Lights" and "Music".
    vk::PropertyChangedEvent PropertyChanged;

    // Authored: the clip the monitor's video player shows once the room powers up.
    std::shared_ptr<vk::VideoClip> screenSaver;
    vk::Ref<TimeColumn> timeColumn;
    // Looping hum of the console; its volume is the power level heard. Authored to play on load.
    vk::Ref<vk::AudioSource> mainConsoleHum;
    vk::Ref<vk::AudioSource> mainConsoleGroans;
    // One-shot cues.
    vk::Ref<vk::AudioSource> effects;
    vk::Ref<vk::AudioSource> music;
    vk::AudioClipPtr powerDown, powerUp, lowFuelWarning, throttleDownAlert, throttleUp, throttleDown, handbrake;
    // Console screens that show the monitor's video; either may be absent.
    vk::Ref<vk::Renderer> consoleScreen, consoleSecondScreen;
    vk::Ref<vk::Renderer> scannerScreen;
    // The part of the room hidden with the interior; holds the reflection probe. May be absent.
    vk::Ref<vk::GameObject> switchable;
    // Where the walking player is put when the interior is spawned.
    vk::Ref<vk::Transform> spawnPoint;
    // The room lights that Lights dims, and their full intensities, recorded on the first change of Lights.
    std::vector<vk::Ref<vk::Light>> lightsList;
    std::vector<float> lightsIntensity;
    vk::Ref<vk::ReflectionProbe> reflectionProbe;
    // The two door leaves; closed, each has the local rotation zero.
    vk::Ref<vk::GameObject> leftDoor, rightDoor;
    std::vector<vk::Ref<LensFlareController>> lensFlareControllers;
    bool closingDoors = false;
    // True between the end of power-up and the end of power-down; keeps the groans running.
    bool poweredOn = false;
    // Played in order; the pause between two is drawn from [min, max] seconds.
    std::vector<vk::AudioClipPtr> groansClips;
    int groan = -1;
    std::pair<float, float> groansInterval{8.0f, 20.0f};

    bool Lights() const { return _lights; }
    void SetLights(bool value);
    // True from the moment the doors open until their closing animation ends.
    bool Doors() const { return _doors; }
    void SetDoors(bool value);
    bool Visible() const { return _visible; }
    void SetVisible(bool value);
    bool Audible() const { return _audible; }
    void SetAudible(bool value);
    bool Music() const { return _music; }
    void SetMusic(bool value);

    // Power-up: at once with `instant`, else the hum rises for 3.5 s while the routine goes on after a frame.
    vk::Routine Startup(bool instant);
    // Power-down: the hum fades for 3.5 s, then stops; the routine ends after 5 s.
    vk::Routine Shutdown();
    vk::Routine RandomGroans();

    void LowFuelWarning() { PlayCue(lowFuelWarning); }
    void ThrottleDownAlert() { PlayCue(throttleDownAlert); }
    void ThrottleDown() { PlayCue(throttleDown); }
    void ThrottleUp() { PlayCue(throttleUp); }
    void PlayHandbrake() { PlayCue(handbrake); }
    void PlayMusic();
    void StopMusic();
    // Re-renders the room's reflection probe, finding it first among the children of `switchable`.
    void UpdateProbe();
    void OnPropertyChanged(const std::string& name) { PropertyChanged.Invoke(this, name); }

    // Gathers the lamp flares, hides the fresh room and follows the camera manager's views.
    void Start() override;
    void OnDestroy() override;
    // The walking player's artificial gravity.
    void FixedUpdate() override;
    void LateUpdate() override;
    void DescribeState(vk::JsonValue& out) const override;

    // The hum's level as heard, 0 without a hum source.
    float HumVolume() const { return mainConsoleHum ? mainConsoleHum->volume() : 0.0f; }

private:
    void PlayCue(const vk::AudioClipPtr& clip);
    void TweenLight(size_t index, float intensity, bool updateProbe);

    bool _lights = true;
    bool _doors = false;
    bool _visible = false;
    bool _audible = false;
    bool _music = false;
    vk::TweenHandle humFade_;
    std::vector<vk::TweenHandle> lightTweens_;
    vk::TweenHandle leftDoorTween_, rightDoorTween_;
    vk::Ref<vk::Component> cameras_;
    int viewToken_ = 0;
};

// The console room: power routines and groans, lights, doors, visibility, sound, music, probe and room gravity.
#include "src/interior/VORNAKInterior.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/interior/VORNAKPlayer.h"

// Runs the console room as a set of switches for power, lights, doors, visibility, sound and
// music, most of which start tweens that finish later. Power-up ends by setting the powered flag
// and starting the groan loop, which runs until it finds that flag cleared. Each new tween first
// kills the one it replaces, so a late callback can't undo a newer request. Camera view changes
// drive hiding and muting, and the room follows the vessel while nobody walks in it.
void VORNAKInterior::PlayCue(const vk::AudioClipPtr& clip) {
    if (effects && clip) effects->PlayOneShot(clip, 1);
}

// ---- Power ----

vk::Routine VORNAKInterior::Startup(bool instant) {
    // A power-down still fading would otherwise stop the hum after this power-up.
    humFade_.Kill();
    if (VORNAK* vessel = VORNAK::Instance())
        if (VORNAKMonitor* monitor = vessel->monitor.get())
            if (monitor->videoPlayer) monitor->videoPlayer->clip = screenSaver;
    // The instant path skips the sound and the fade. The flag has to be set before the groans
    // start, because their loop tests it before its first pause and would end at once.
    if (instant) {
        poweredOn = true;
        if (mainConsoleHum) mainConsoleHum->SetVolume(1);
        StartRoutine(RandomGroans());
        co_return;
    }
    if (effects && powerUp) effects->PlayOneShot(powerUp);
    // The tween can outlive the room or the hum source, so its callbacks hold references and test
    // them before use.
    vk::Ref<VORNAKInterior> self(this);
    auto poweredUp = [self] {
        if (!self) return;
        self->poweredOn = true;
        self->StartRoutine(self->RandomGroans());
    };
    if (vk::AudioSource* hum = mainConsoleHum.get()) {
        vk::Ref<vk::AudioSource> source(hum);
        // The hum rises from whatever volume it has now, so a power-up that interrupts a fade
        // continues without a jump. The room counts as powered only when the volume reaches 1.
        humFade_ = vk::Tween::Volume([source] { return source ? source->volume() : 0.0f; },
                                     [source](float v) { if (source) source->SetVolume(v); }, 1.0f, kPowerSeconds)
                       .SetTarget(hum)
                       .OnComplete(poweredUp);
    } else {
        // With no hum to wait for, power is on at once.
        poweredUp();
    }
    co_await vk::NextFrame{};
}

vk::Routine VORNAKInterior::Shutdown() {
    // A power-up still rising would otherwise mark the room as powered after this power-down.
    humFade_.Kill();
    if (effects && powerDown) effects->PlayOneShot(powerDown);
    if (vk::AudioSource* hum = mainConsoleHum.get()) {
        vk::Ref<VORNAKInterior> self(this);
        vk::Ref<vk::AudioSource> source(hum);
        // The flag stays true during the fade and clears together with the hum's stop.
        humFade_ = vk::Tween::Volume([source] { return source ? source->volume() : 0.0f; },
                                     [source](float v) { if (source) source->SetVolume(v); }, 0.0f, kPowerSeconds)
                       .SetTarget(hum)
                       .OnComplete([self, source] {
                           if (source) {
                               source->Stop();
                               source->SetMute(true);
                           }
                           if (self) self->poweredOn = false;
                       });
    } else {
        poweredOn = false;
    }
    // Outlasts the 3.5 s fade by 1.5 s, so a caller that awaits this routine goes on after the hum
    // has faded out.
    co_await vk::WaitForSeconds(5);
}

// Loops between a random pause and the next clip. The first pass only tests the power and waits,
// so no groan sounds at the moment of power-up. Power is tested once per pass, so after a
// power-down the loop ends when its current pause is over.
vk::Routine VORNAKInterior::RandomGroans() {
    bool afterPause = false;
    while (true) {
        if (afterPause && !groansClips.empty()) {
            // Starting from -1, three clips play as 0, 1, 2, 0. The index advances even when the
            // clip or the source is missing.
            groan = groan + 1 >= static_cast<int>(groansClips.size()) ? 0 : groan + 1;
            if (mainConsoleGroans && groansClips[static_cast<size_t>(groan)])
                mainConsoleGroans->PlayOneShot(groansClips[static_cast<size_t>(groan)]);
        }
        if (!poweredOn || groansClips.empty()) {
            if (mainConsoleGroans) mainConsoleGroans->Stop();
            co_return;
        }
        co_await vk::WaitForSeconds(vk::Random::Range(groansInterval.first, groansInterval.second));
        afterPause = true;
    }
}

// ---- Lights ----

void VORNAKInterior::TweenLight(size_t index, float intensity, bool updateProbe) {
    vk::Light* light = lightsList[index].get();
    if (!light) return;
    vk::Ref<vk::Light> ref(light);
    // Two tweens on one light would pull its intensity in different directions when Lights is
    // switched quickly.
    lightTweens_[index].Kill();
    lightTweens_[index] = vk::Tween::To([ref] { return ref ? ref->intensity : 0.0f; },
                                        [ref](float v) { if (ref) ref->intensity = v; }, intensity, kLightsSeconds)
                              .SetTarget(light);
    // The probe captures the room as lit, so it is rendered after the light has reached its level,
    // not when the tween starts. Each light that finishes brings its own render.
    if (updateProbe) {
        vk::Ref<VORNAKInterior> self(this);
        lightTweens_[index].OnComplete([self] { if (self) self->UpdateProbe(); });
    }
}

void VORNAKInterior::SetLights(bool value) {
    _lights = value;
    OnPropertyChanged("Lights");
    // Recorded before the first tween, while the lights still have their authored levels; a later
    // reading could take a dimmed level for the full one. A missing light is stored as 0 to keep
    // both lists on the same index. A light of 2 goes to 1 when off and back to 2 when on.
    if (lightsIntensity.empty()) {
        for (const auto& light : lightsList) lightsIntensity.push_back(light ? light->intensity : 0.0f);
    }
    // TweenLight indexes this list, so it needs a handle for each light beforehand.
    lightTweens_.resize(lightsList.size());
    // Lights off dims the room to half; it never goes dark.
    for (size_t i = 0; i < lightsList.size(); ++i)
        TweenLight(i, value ? lightsIntensity[i] : lightsIntensity[i] * 0.5f, value);
}

void VORNAKInterior::UpdateProbe() {
    // The search includes inactive children, since the switchable part may be hidden at the time.
    // The result is kept for later calls.
    if (!reflectionProbe && switchable) reflectionProbe = switchable->GetComponentInChildren<vk::ReflectionProbe>(true);
    if (reflectionProbe) reflectionProbe->RenderProbe();
}

// ---- Doors ----

void VORNAKInterior::SetDoors(bool value) {
    // While the doors are closing, further requests are dropped, including one to open.
    if (closingDoors) return;
    // Set for a close request too, because Doors stays true until the leaves have shut.
    _doors = true;
    vk::GameObject* left = leftDoor.get();
    vk::GameObject* right = rightDoor.get();
    if (value) {
        // An opening in progress is replaced by a new one that starts from the leaf's present
        // angle.
        leftDoorTween_.Kill();
        rightDoorTween_.Kill();
        if (left)
            leftDoorTween_ = vk::Tween::LocalRotate(left->transform(), left->transform()->up() * -90.0f, kDoorSeconds);
        if (right)
            rightDoorTween_ = vk::Tween::LocalRotate(right->transform(), right->transform()->up() * 90.0f, kDoorSeconds);
        return;
    }
    closingDoors = true;
    leftDoorTween_.Kill();
    rightDoorTween_.Kill();
    if (left) leftDoorTween_ = vk::Tween::LocalRotate(left->transform(), vk::Vector3::zero(), kDoorSeconds);
    vk::Ref<VORNAKInterior> self(this);
    // Runs once the doors are shut and lets SetDoors accept requests again.
    auto closed = [self] {
        if (!self) return;
        self->closingDoors = false;
        self->_doors = false;
    };
    // Both leaves take the same 0.5 s, so the right one alone reports the end. Without a right
    // leaf the doors count as closed at once.
    if (right) rightDoorTween_ = vk::Tween::LocalRotate(right->transform(), vk::Vector3::zero(), kDoorSeconds).OnComplete(closed);
    else closed();
}

// ---- Visibility, sound and music ----

void VORNAKInterior::SetVisible(bool value) {
    // Showing the room also unmutes it, but hiding it leaves the sound alone, because the console
    // close-up needs a hidden room that is still heard.
    _visible = value;
    if (value) {
        SetAudible(true);
        VORNAK* vessel = VORNAK::Instance();
        VORNAKMonitor* monitor = vessel ? vessel->monitor.get() : nullptr;
        // The console screens share the monitor's video material, so they show the same picture as
        // the monitor.
        if (monitor && monitor->videoMaterial) {
            if (consoleScreen) consoleScreen->SetSharedMaterial(monitor->videoMaterial);
            if (consoleSecondScreen) consoleSecondScreen->SetSharedMaterial(monitor->videoMaterial);
        }
    }
    for (const auto& controller : lensFlareControllers) {
        if (!controller) continue;
        controller->SetEnabled(value);
        if (controller->lensFlare) controller->lensFlare->SetEnabled(value);
        if (controller->light) controller->light->SetEnabled(value);
    }
    if (switchable) switchable->SetActive(value);
    if (leftDoor) leftDoor->SetActive(value);
    if (rightDoor) rightDoor->SetActive(value);
    // The column is shrunk to zero instead of being deactivated, so its spin goes on while hidden.
    if (timeColumn) timeColumn->SetVisible(value);
}

void VORNAKInterior::SetAudible(bool value) {
    _audible = value;
    for (const auto& source : {mainConsoleHum, mainConsoleGroans, effects})
        if (source) source->SetMute(!value);
}

void VORNAKInterior::SetMusic(bool value) {
    _music = value;
    if (value) PlayMusic();
    else StopMusic();
    OnPropertyChanged("Music");
}

void VORNAKInterior::PlayMusic() {
    if (music) music->Play();
}

void VORNAKInterior::StopMusic() {
    if (music) music->Stop();
}

// ---- Lifecycle ----

void VORNAKInterior::Start() {
    // Has to come before SetVisible(false), which walks this list to switch the lamps off.
    for (LensFlareController* controller : GetComponentsInChildren<LensFlareController>())
        lensFlareControllers.emplace_back(controller);
    SetVisible(false);
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) return;
    // Kept so that OnDestroy unsubscribes from this same manager.
    cameras_ = cameras;
    vk::Ref<VORNAKInterior> self(this);
    viewToken_ = cameras->viewSwitched.Subscribe([self](CameraManager::GameCamera view) {
        if (!self) return;
        // The console close-up hides the room but keeps it audible; the room is heard whenever the walking
        // player's rig is on.
        if (view == CameraManager::GameCamera::Console) self->SetVisible(false);
        CameraManager* manager = CameraManager::Instance();
        CameraComponentsGroup* group = manager ? manager->fpsCamera.get() : nullptr;
        // Comes after SetVisible, so the rig's state has the last word on muting.
        self->SetAudible(group && group->GroupEnabled());
    });
}

void VORNAKInterior::OnDestroy() {
    if (auto* cameras = dynamic_cast<CameraManager*>(cameras_.get())) cameras->viewSwitched.Unsubscribe(viewToken_);
}

// The force makes up the difference to the scene's own pull. With scene gravity (0, -4, 0) it adds
// (0, -5.81, 0), and in zero gravity the full (0, -9.81, 0). Acceleration mode makes it
// independent of the player's mass.
void VORNAKInterior::FixedUpdate() {
    VORNAKPlayer* player = VORNAKPlayer::Instance();
    if (!player || !player->rigidbody) return;
    // Whatever the scene's gravity, the walking player falls at 9.81 m/s² along the world's down.
    player->rigidbody->AddForce(vk::Vector3(0, -kRoomGravity, 0) - vk::Physics::gravity(), vk::ForceMode::Acceleration);
}

// The room stands where the vessel stands, turned with it about the vertical only, so that its doors open
// onto the place outside wherever the vessel has landed or hopped to. It follows only while nobody walks:
// moving the floor under a walking player would throw them about.
void VORNAKInterior::LateUpdate() {
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    CameraManager* cameras = CameraManager::Instance();
    if (cameras && cameras->ActiveCamera() == CameraManager::GameCamera::Interior) return;
    const vk::Vector3 place = vessel->transform()->position();
    const float heading = vessel->transform()->eulerAngles().y;
    vk::Transform* room = transform();
    // The room is left in place within 0.01 units and 0.1 degrees of the vessel, as 1e-4 is a
    // squared distance. DeltaAngle handles the wrap, so headings of 359.95 and 0 count as 0.05
    // apart.
    if ((room->position() - place).sqrMagnitude() < 1e-4f &&
        std::fabs(vk::Mathf::DeltaAngle(room->eulerAngles().y, heading)) < 0.1f)
        return;
    room->SetPositionAndRotation(place, vk::Quaternion::Euler(0, heading, 0));
}

void VORNAKInterior::DescribeState(vk::JsonValue& out) const {
    out.Set("poweredOn", poweredOn);
    out.Set("humVolume", HumVolume());
    out.Set("humMuted", mainConsoleHum && mainConsoleHum->mute());
    out.Set("humPlaying", mainConsoleHum && mainConsoleHum->isPlaying());
    out.Set("Lights", _lights);
    out.Set("Doors", _doors);
    out.Set("closingDoors", closingDoors);
    out.Set("Visible", _visible);
    out.Set("Audible", _audible);
    out.Set("Music", _music);
    out.Set("groan", groan);
    vk::JsonValue intensities = vk::JsonValue::MakeArray();
    for (const auto& light : lightsList) intensities.Push(light ? light->intensity : 0.0f);
    out.Set("lightIntensities", intensities);
    // Reads 0 until a probe has been assigned or found by UpdateProbe.
    out.Set("probeRenders", reflectionProbe ? reflectionProbe->renderCount() : 0);
}

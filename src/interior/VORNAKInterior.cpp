// The console room's power routines and sound cues.
#include "src/interior/VORNAKInterior.h"

#include "src/core/VORNAK.h"
#include "src/interior/VORNAKMonitor.h"

void VORNAKInterior::PlayCue(const vk::AudioClipPtr& clip) {
    if (effects && clip) effects->PlayOneShot(clip, 1);
}

vk::Routine VORNAKInterior::Startup(bool instant) {
    humFade_.Kill();
    if (VORNAK* vessel = VORNAK::Instance())
        if (VORNAKMonitor* monitor = vessel->monitor.get())
            if (monitor->videoPlayer) monitor->videoPlayer->clip = screenSaver;
    if (instant) {
        poweredOn = true;
        if (mainConsoleHum) mainConsoleHum->SetVolume(1);
        co_return;
    }
    if (effects && powerUp) effects->PlayOneShot(powerUp);
    if (vk::AudioSource* hum = mainConsoleHum.get()) {
        vk::Ref<VORNAKInterior> self(this);
        vk::Ref<vk::AudioSource> source(hum);
        humFade_ = vk::Tween::Volume([source] { return source ? source->volume() : 0.0f; },
                                     [source](float v) { if (source) source->SetVolume(v); }, 1.0f, 3.5f)
                       .SetTarget(hum)
                       .OnComplete([self] { if (self) self->poweredOn = true; });
    } else {
        poweredOn = true;
    }
    co_await vk::NextFrame{};
}

vk::Routine VORNAKInterior::Shutdown() {
    humFade_.Kill();
    if (effects && powerDown) effects->PlayOneShot(powerDown);
    if (vk::AudioSource* hum = mainConsoleHum.get()) {
        vk::Ref<VORNAKInterior> self(this);
        vk::Ref<vk::AudioSource> source(hum);
        humFade_ = vk::Tween::Volume([source] { return source ? source->volume() : 0.0f; },
                                     [source](float v) { if (source) source->SetVolume(v); }, 0.0f, 3.5f)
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
    co_await vk::WaitForSeconds(5);
}

// Switching a camera rig's members together and keeping its two cameras' fields of view alike.
#include "src/cameras/CameraComponentsGroup.h"

#include "engine/core/GameObject.h"

#include "src/cameras/MouseOrbit.h"
#include "src/cameras/MouseOrbitImproved.h"

// Switches the rig's members as one and keeps its field of view and far plane. SetGroupEnabled
// also records the state, while SwitchMembers leaves the flag alone and skips absent members.
void CameraComponentsGroup::SetGroupEnabled(bool on) {
    _groupEnabled = on;
    SwitchMembers(on);
}

void CameraComponentsGroup::SwitchMembers(bool on) {
    vk::Component* members[] = {camera.get(),        secondCamera.get(), flareLayer.get(),
                                audioListener.get(), mouseOrbit.get(),   mouseOrbitImproved.get()};
    for (vk::Component* member : members)
        if (member) member->SetEnabled(on);
}

// Overwrites all five references, so one whose component is not on this node ends up empty.
void CameraComponentsGroup::SetComponents() {
    camera = GetComponent<vk::Camera>();
    flareLayer = GetComponent<vk::FlareLayer>();
    audioListener = GetComponent<vk::AudioListener>();
    mouseOrbit = GetComponent<MouseOrbit>();
    mouseOrbitImproved = GetComponent<MouseOrbitImproved>();
}

void CameraComponentsGroup::SetRenderDistance(float distance) {
    if (camera) camera->farClipPlane = distance;
}

// Sets the main camera only; the second follows at the next SyncFovs without an argument.
void CameraComponentsGroup::SyncFovs(float fov) {
    if (camera) camera->fieldOfView = fov;
}

// Without a main camera the second one gets GetFov's fallback of 60.
float CameraComponentsGroup::SyncFovs() {
    const float fov = GetFov();
    if (secondCamera) secondCamera->fieldOfView = fov;
    return fov;
}

float CameraComponentsGroup::GetFov() const { return camera ? camera->fieldOfView : 60.0f; }

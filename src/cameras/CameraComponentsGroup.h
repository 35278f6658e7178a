// A camera rig: its main camera and the companions (second camera, flare layer, listener, orbit controllers) switched with it.
#pragma once
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class MouseOrbit;
class MouseOrbitImproved;

class CameraComponentsGroup : public vk::Component {
public:
    vk::Ref<vk::Camera> camera;
    // Follows the main camera's field of view.
    vk::Ref<vk::Camera> secondCamera;
    vk::Ref<vk::FlareLayer> flareLayer;
    vk::Ref<vk::AudioListener> audioListener;
    vk::Ref<MouseOrbit> mouseOrbit;
    vk::Ref<MouseOrbitImproved> mouseOrbitImproved;
    // While the group is enabled, its direction turns the sky and the space cameras.
    bool syncSpaceCamerasRotation = false;

    bool GroupEnabled() const { return _groupEnabled; }
    // Stores the flag and switches every member that is present.
    void SetGroupEnabled(bool on);
    // The member switching alone; the flag stays.
    void Enable() { SwitchMembers(true); }
    void Disable() { SwitchMembers(false); }
    // Takes the members from the group's own node (not the second camera).
    void SetComponents();
    void SetRenderDistance(float distance);
    void SyncFovs(float fov);
    // Copies the camera's field of view to the second camera and returns it.
    float SyncFovs();
    float GetFov() const;

    bool wantsFrameCallbacks() const override { return false; }

private:
    void SwitchMembers(bool on);
    bool _groupEnabled = false;
};

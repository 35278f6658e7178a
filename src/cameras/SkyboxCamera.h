// The sky camera: draws the starfield and the galaxy band behind every other camera of the exterior view.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

class SkyboxCamera : public vk::Component, public vk::Singleton<SkyboxCamera> {
public:
    // Its parent node carries the sky's own rotation.
    vk::Ref<vk::Camera> camera;
    vk::Vector3 skyboxRotation;

    static SkyboxCamera* Instance() { return vk::Singleton<SkyboxCamera>::Instance(); }

    // Each does nothing (or answers false or identity) without a sky camera.
    static void SetFov(float fov);
    static bool Enabled();
    static void SetEnabled(bool on);
    static vk::Quaternion CameraRotation();
    static void SetCameraRotation(const vk::Quaternion& rotation);
    static vk::Quaternion SkyboxRotation();
    static void SetSkyboxRotation(const vk::Quaternion& rotation);

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(); }
    bool wantsFrameCallbacks() const override { return false; }

private:
    static vk::Camera* Camera();
};

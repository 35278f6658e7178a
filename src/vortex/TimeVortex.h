// The time vortex: the tube the vessel crosses between dematerialising and materialising, its camera
// group and the steering that lets the vessel drift toward the pointer.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/core/Tween.h"
#include "engine/math/Vector3.h"
#include "src/scripting/StateDump.h"

class CameraComponentsGroup;
class VortexAnimation;

class TimeVortex : public vk::Component, public vk::Singleton<TimeVortex>, public IDescribeState {
public:
    // World point under the pointer, on the plane `boxDistance` in front of the vortex camera.
    vk::Vector3 mousePosition;
    // Rate at which the steering point follows the pointer.
    float mousePower = 0.05f;
    // Largest sideways and vertical offset of the vessel from the tube's axis, in metres.
    float limit = 5.5f;
    vk::Ref<CameraComponentsGroup> timeVortexCamera;
    vk::Ref<VortexAnimation> vortexAnimation;
    // Vortex camera field of view inside and outside the vortex, degrees.
    float fovIn = 75, fovOut = 50;
    float boxDistance = 15;
    // Smoothed steering offset.
    float x = 0, y = 0;
    // The tube and everything shown only in the vortex.
    vk::Ref<vk::GameObject> vortexObject;

    static TimeVortex* Instance() { return vk::Singleton<TimeVortex>::Instance(); }

    bool VortexEnabled() const { return _vortexEnabled; }
    void SetVortexEnabled(bool value);

    // A second vortex removes itself and leaves the first as the instance.
    void Awake() override;
    // Steering, while the tube is shown.
    void Update() override;
    void OnDestroy() override;

    void DescribeState(vk::JsonValue& out) const override;

private:
    bool _vortexEnabled = false;
    vk::TweenHandle fovTween;
};

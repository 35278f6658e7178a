// Desktop keys that take the player from the vessel to the observer camera of the star system and back:
// O toggles the observer, N flies on to the next body, F switches between orbiting and free flight.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraManager.h"
#include "src/scripting/StateDump.h"

class AstroBody;
class CelestialCameraOrbit;
class ExtendedFlycam;
class FlyTarget;

class ObserverControls : public vk::Component, public IDescribeState {
public:
    vk::Ref<vk::Camera> camera;
    vk::Ref<FlyTarget> flyTarget;
    vk::Ref<CelestialCameraOrbit> orbit;
    vk::Ref<ExtendedFlycam> flycam;

    bool Observing() const { return observing_; }
    // Leaves the vessel's views for the observer, which sets off from the exterior camera's place toward the
    // body below the vessel.
    void Enter();
    // Back to the view the player left, with the vessel holding the rendered spaces again.
    void Leave();
    // The next planet or moon after the last one visited, in the universe's order.
    void FlyToNextBody();
    void ToggleFreeFlight();

    void Update() override;
    void LateUpdate() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    bool observing_ = false;
    CameraManager::GameCamera leftView_ = CameraManager::GameCamera::Exterior;
};

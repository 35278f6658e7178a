// The fly-to camera: turns the observer toward a body, carries it through universe space to a point beside it,
// makes that body the reference of the rendered spaces and hands over to the celestial orbit camera.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Tween.h"
#include "src/shared/Vec3d.h"

class AstroBody;
class CelestialCameraOrbit;

class FlyTarget : public vk::Component, public vk::Singleton<FlyTarget> {
public:
    vk::Ref<AstroBody> astroBody;
    vk::Ref<AstroBody> target;
    vk::Ref<AstroBody> lastTarget;
    // Metres of universe space per second, and seconds to turn toward the target.
    float speed = 7;
    float lookSpeed = 3;
    vk::Ref<CelestialCameraOrbit> mouseOrbit;
    vk::Ref<AstroBody> homePosition;

    static FlyTarget* Instance() { return vk::Singleton<FlyTarget>::Instance(); }

    // Starts a flight; a flight already on its way is replaced.
    void SetTarget(AstroBody* body);
    void SetHomePosition() { SetTarget(homePosition.get()); }
    // The home body's own position, or 1.5 diameters from the target's centre on the side of the observer.
    Vec3d TargetPosition() const;
    bool Flying() const { return flight_.running(); }

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(); }
    bool wantsFrameCallbacks() const override { return false; }

private:
    vk::Routine Fly();
    void Arrive();
    vk::RoutineHandle flight_;
    vk::TweenHandle turn_, zoom_;
};

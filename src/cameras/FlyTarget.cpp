// The fly-to camera's flight: the turn, the travel a frame at a time, and the arrival that re-anchors the spaces.
#include "src/cameras/FlyTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "src/cameras/CelestialCameraOrbit.h"
#include "src/universe/AstroBody.h"
#include "src/universe/BodyInfo.h"
#include "src/universe/OrbitOnRails.h"
#include "src/universe/UniverseManager.h"

namespace {
// Closer than this the flight snaps to its arrival point.
constexpr double kArrivalMetres = 1000;
constexpr double kSpaceshipOrbit = 6.999999868639861e-7;
constexpr float kDiameterShare = 0.6000000238418579f;
}  // namespace

void FlyTarget::Awake() {
    ClaimInstance();
    if (!astroBody) astroBody = GetComponent<AstroBody>();
    if (!mouseOrbit) mouseOrbit = GetComponent<CelestialCameraOrbit>();
}

void FlyTarget::SetTarget(AstroBody* body) {
    target = body;
    UniverseManager* universe = UniverseManager::Instance();
    // Away from home the camera carries the rendered spaces with it for the flight.
    if (body && body != homePosition.get() && universe && astroBody) universe->keepAtOrigin = astroBody.get();
    // The old routine and its turn both end before the new flight begins; otherwise two flights
    // would move the same body. With a null target the new routine returns at once, so passing
    // null cancels a flight.
    flight_.Stop();
    turn_.Kill();
    flight_ = StartRoutine(Fly());
}

Vec3d FlyTarget::TargetPosition() const {
    AstroBody* t = target.get();
    // Without a target the answer is the observer's own position.
    if (!t) return astroBody ? astroBody->Position() : Vec3d::zero();
    if (t == homePosition.get()) return t->Position();
    const Vec3d from = astroBody ? astroBody->Position() : Vec3d::zero();
    // The point depends on where the observer is now, so it is worked out afresh on each call. For
    // a diameter of 1000 it lies 1500 from the centre, which is 1000 above the surface.
    return t->Position() - (t->Position() - from).normalized() * (t->diameter * 1.5);
}

vk::Routine FlyTarget::Fly() {
    if (!target) co_return;
    // The orbit camera also writes this body's position and turns the node, so it must be off
    // during the flight.
    if (mouseOrbit) mouseOrbit->SetEnabled(false);
    const bool home = target.get() == homePosition.get();
    if (!home) {
        turn_ = vk::Tween::LookAt(transform(), target->transform()->position(), lookSpeed);
        // An outward flight waits for the turn to finish, while the flight home travels as it
        // turns.
        co_await vk::WaitForSeconds(lookSpeed);
    } else {
        turn_ = vk::Tween::Rotate(transform(), target->transform()->eulerAngles(), lookSpeed);
    }
    // The arrival point is recomputed each frame, so a moving target is followed. If the target or
    // the camera body disappears, the loop ends and Arrive returns without doing anything.
    while (target && astroBody && Vec3d::Distance(astroBody->Position(), TargetPosition()) > kArrivalMetres) {
        astroBody->SetPosition(
            Vec3d::MoveTowards(astroBody->Position(), TargetPosition(), speed * vk::Time::deltaTime()));
        co_await vk::NextFrame{};
    }
    Arrive();
}

void FlyTarget::Arrive() {
    AstroBody* t = target.get();
    UniverseManager* universe = UniverseManager::Instance();
    if (!t || !astroBody) return;
    astroBody->SetPosition(TargetPosition());
    CelestialCameraOrbit* orbit = mouseOrbit.get();
    if (t == homePosition.get()) {
        if (orbit && t->parent) {
            // At home the orbit goes around the home body's parent, starting from the present
            // scene distance so that the view does not jump.
            orbit->SetTarget(t->parent);
            orbit->SetDistance(vk::Vector3::Distance(t->parent->transform()->position(), transform()->position()));
            orbit->distanceMax = 1500000;
            orbit->distanceMin = 83;
        }
    } else {
        if (universe) universe->keepAtOrigin = t;
        if (orbit) {
            orbit->SetTarget(t);
            if (t->astroKind == AstroKind::Spaceship) {
                orbit->SetDistance(kSpaceshipOrbit);
                orbit->distanceMin = kSpaceshipOrbit;
            } else {
                const float scale = universe ? static_cast<float>(universe->scale) : 1.0f;
                // The distance is converted to scene units. With a scale of 0.001 and a diameter
                // of 1000, the start is 1.5, the far limit 7.5 and the near limit 0.6, just
                // outside the radius of 0.5.
                const double d = static_cast<float>(Vec3d::Distance(t->Position(), astroBody->Position()) * scale);
                orbit->SetDistance(d);
                orbit->distanceMax = 5 * d;
                orbit->distanceMin = static_cast<float>(t->diameter * kDiameterShare * scale);
            }
        }
    }
    t->transform()->SetPosition(vk::Vector3::zero());
    // The next fact is drawn so that each visit tells a new one; nothing shows it yet.
    if (auto* facts = t->GetComponent<BodyInfo>()) facts->GetInfo();
    // This also covers a home body without a parent, for which no orbit target was set above.
    if (orbit) orbit->SetEnabled(true);
    // The previous body has to be read before lastTarget is overwritten below.
    if (AstroBody* previous = lastTarget.get())
        if (previous->orbit) previous->orbit->ShowOrbit();
    lastTarget = t;
    target.reset();
    if (auto* camera = GetComponent<vk::Camera>()) {
        zoom_.Kill();
        zoom_ = vk::Tween::FieldOfView([camera] { return camera->fieldOfView; },
                                       [camera](float fov) { camera->fieldOfView = fov; }, 60, 0.25f);
    }
}

// The N-body step: forces from the bodies' universe positions, each integrator advanced as soon as it has them.
#include "src/universe/NBodyGravity.h"

#include <cmath>

#include "engine/core/Time.h"
#include "src/universe/AstroBody.h"
#include "src/universe/Star.h"
#include "src/universe/UniverseManager.h"

void NBodyGravity::Awake() {
    if (!astroBody) astroBody = GetComponent<AstroBody>();
}

// The direction runs from the star to the parent, so subtracting it steps back towards the star. A
// parent of diameter 10 gives a start 15 from its centre, 10 above its surface. Without a parent,
// position and velocity stay as they are.
void NBodyGravity::Start() {
    AstroBody* body = astroBody.get();
    AstroBody* parentBody = body ? body->parent.get() : nullptr;
    if (!parentBody) return;
    UniverseManager* universe = UniverseManager::Instance();
    Star* star = universe ? universe->CurrentStar() : nullptr;
    const Vec3d p = parentBody->Position();
    const Vec3d toParent = star ? (p - star->Position()).normalized() : Vec3d::zero();
    position = p - toParent * (parentBody->diameter * 1.5);
    velocityVector = parentBody->Velocity();
}

void NBodyGravity::UpdatePosition() {
    // The forces count for one step only: they are summed and the list is emptied, or the next
    // step would add them again.
    netForceVector = Vec3d::zero();
    for (const Vec3d& f : forceVectorList) netForceVector += f;
    forceVectorList.clear();
    const double dt = vk::Time::fixedDeltaTime();
    const double m = astroBody ? astroBody->mass : 0.0;
    // A missing body or zero mass gives no acceleration, so the integrator coasts at its present
    // velocity.
    const Vec3d a = m != 0 ? netForceVector / m : Vec3d::zero();
    velocityVector += a * dt;
    position += velocityVector * dt;
}

void NBodyGravityResolver::CalculateGravity2() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        AstroBody* bi = bodies[i].get();
        if (!bi) continue;
        // A body without an integrator still pulls on the others; it just collects no forces
        // itself.
        NBodyGravity* integrator = bi->nBodyGravity;
        for (size_t j = 0; j < bodies.size(); ++j) {
            AstroBody* bj = bodies[j].get();
            if (j == i || !bj) continue;
            offset = bi->Position() - bj->Position();
            rSquared = offset.sqrMagnitude();
            gravityMagnitude = bi->mass * bigG * bj->mass / rSquared;
            // The offset points from the other body to this one, so the minus sign makes the force
            // a pull: an offset of (3, 4, 0) gives the direction (-0.6, -0.8, 0).
            gravityFeltVector = -(offset / std::sqrt(rSquared)) * gravityMagnitude;
            if (integrator) integrator->AddForce(gravityFeltVector);
        }
        if (integrator) integrator->UpdatePosition();
    }
}

// Shifting a surface scene back to the origin: the root, world-space particles and the sleep of far bodies.
#include "src/universe/FloatingOrigin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/VORNAK.h"

// Keeps the vessel near the world origin by moving the scene, world-space particles and the vessel
// back by the same vector, so their relative positions hold. Each physics step shifts first if
// needed, then holds the vessel within maxDistance of the scene root.
void FloatingOrigin::Awake() {
    ClaimInstance();
    if (!vesselRigidbody) {
        if (VORNAK* vessel = VORNAK::Instance()) vesselRigidbody = vessel->rigidbody;
    }
}

void FloatingOrigin::OnDestroy() { ReleaseInstance(); }

void FloatingOrigin::ResetScenePosition() {
    if (useOriginShifting && sceneRoot) sceneRoot->SetPosition(vk::Vector3::zero());
}

void FloatingOrigin::FixedUpdate() {
    vk::Rigidbody* vessel = vesselRigidbody.get();
    if (!vessel) return;
    const vk::Vector3 p = vessel->position();
    // Squares are compared to spare a root: with a threshold of 100, the shift starts once the
    // squared distance passes 10,000.
    if (useOriginShifting && p.sqrMagnitude() > threshold * threshold) {
        if (sceneRoot) sceneRoot->SetPosition(sceneRoot->position() - p);
        for (vk::ParticleSystem* system : vk::FindObjectsOfType<vk::ParticleSystem>()) {
            // World-space particles do not follow the root's transform, so these are moved by
            // hand.
            if (system->main.simulationSpace != vk::ParticleSystemSimulationSpace::World) continue;
            if (system->main.maxParticles < 1) continue;
            const bool wasPlaying = system->isPlaying();
            if (!system->isPaused()) system->Pause();
            // The buffer grows but never shrinks, and is shared by all systems to avoid a new
            // allocation at each shift.
            if (static_cast<int>(parts.size()) < system->effectiveMaxParticles())
                parts.resize(static_cast<size_t>(system->effectiveMaxParticles()));
            const int alive = system->GetParticles(parts);
            for (int i = 0; i < alive; ++i) parts[static_cast<size_t>(i)].position -= p;
            system->SetParticles(parts, alive);
            if (wasPlaying) system->Play();
        }
        if (physicsThreshold > 0) {
            const float farSquared = physicsThreshold * physicsThreshold;
            for (vk::Rigidbody* body : vk::FindObjectsOfType<vk::Rigidbody>()) {
                const bool far = (body->position() - p).sqrMagnitude() > farSquared;
                // The largest float as a threshold lets far bodies sleep whatever their motion;
                // those in range get the normal value back.
                body->SetSleepThreshold(far ? 3.4028235e38f : defaultSleepThreshold);
            }
        }
        vessel->SetPosition(vk::Vector3::zero());
    }
    if (sceneRoot) {
        const vk::Vector3 root = sceneRoot->position();
        const vk::Vector3 offset = vessel->position() - root;
        if (offset.magnitude() > maxDistance) {
            // Puts the vessel back on the sphere's edge along the same direction: at 2,600 from
            // the root it returns to 2,500, and the force then brakes it.
            vessel->SetPosition(root + offset.normalized() * maxDistance);
            vessel->AddForce(vessel->velocity() * -5.0f, vk::ForceMode::Acceleration);
        }
    }
}

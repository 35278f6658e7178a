// The floating origin of surface scenes: the scene shifts back when the vessel drifts from the origin.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/render/ParticleSystem.h"

namespace vk { class Rigidbody; }

class FloatingOrigin : public vk::Component, public vk::Singleton<FloatingOrigin> {
public:
    float threshold = 100;
    float physicsThreshold = 1000;
    float defaultSleepThreshold = 0.14f;
    std::vector<vk::Particle> parts;
    vk::Ref<vk::Transform> sceneRoot;
    // The vessel's rigid body, taken at creation.
    vk::Ref<vk::Rigidbody> vesselRigidbody;
    float maxDistance = 2500;
    bool useOriginShifting = true;

    static FloatingOrigin* Instance() { return vk::Singleton<FloatingOrigin>::Instance(); }

    void ResetScenePosition();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

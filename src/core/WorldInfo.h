// The settings of a scene without a universe: its gravity, air, temperature, fog and speed limit.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"

class WorldInfo : public vk::Component, public vk::Singleton<WorldInfo> {
public:
    // Given to the physics engine when the scene starts.
    vk::Vector3 gravity{0, -9.81f, 0};
    // Pascals at the scene's ground.
    float atmPressure = 101325;
    // Kelvin.
    float temperature = 288.15f;
    float startFogDistance = 0;
    float fogDistance = 0;
    bool usesFog = false;
    // The vessel's speed limit in this scene (m/s).
    float maxSpeed = 1000;

    static WorldInfo* Instance() { return vk::Singleton<WorldInfo>::Instance(); }
    // An instance exists and its object is alive.
    static bool IsAvailable() { return Instance() != nullptr; }

    void SetGravity(const vk::Vector3& value);

    void Awake() override { ClaimInstance(); }
    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }
};

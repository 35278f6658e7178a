// The walking player: here only what the loader wires (its first-person camera group).
#pragma once
#include "engine/core/Singleton.h"

class CameraComponentsGroup;

class VORNAKPlayer : public vk::Component, public vk::Singleton<VORNAKPlayer> {
public:
    // Authored: the first-person camera group.
    vk::Ref<CameraComponentsGroup> cameraGroup;

    void Awake() override { ClaimInstance(); }
    bool wantsFrameCallbacks() const override { return false; }
};

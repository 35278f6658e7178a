// The target read-out at the top of the flight interface: the chosen target's name, distance and arrival.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class TargetInfoPanel : public vk::Component, public vk::Singleton<TargetInfoPanel> {
public:
    static TargetInfoPanel* Instance() { return vk::Singleton<TargetInfoPanel>::Instance(); }

    void Awake() override { ClaimInstance(); }

    void Show() {}
    void Hide() {}

    bool wantsFrameCallbacks() const override { return false; }
};

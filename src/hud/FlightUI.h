// The flight interface: the touch and keyboard control layer over the exterior and interior views.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class FlightUI : public vk::Component, public vk::Singleton<FlightUI> {
public:
    static FlightUI* Instance() { return vk::Singleton<FlightUI>::Instance(); }

    // The first flight interface created keeps the instance.
    void Awake() override {
        if (!Instance()) ClaimInstance();
    }

    // Chooses which touch pads show for the current view and flight state.
    void CheckJoysticksVisibility() {}

    bool wantsFrameCallbacks() const override { return false; }
};

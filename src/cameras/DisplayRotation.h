// The screen orientations the exterior view allows, applied when the view switches to it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Screen.h"

class DisplayRotation : public vk::Component, public vk::Singleton<DisplayRotation> {
public:
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    vk::Orientation screenOrientation = vk::Orientation::AutoRotation;

    static DisplayRotation* Instance() { return vk::Singleton<DisplayRotation>::Instance(); }

    // The four flags go to the screen first, then the orientation is requested.
    void SetAllowedRotation() const;

    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }
    bool wantsFrameCallbacks() const override { return false; }
};

// The flare of a lamp, scaled with the viewer's distance, and hidden from inside for the lamp on the shell.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Light.h"

class LensFlareController : public vk::Component {
public:
    vk::Ref<vk::LensFlare> lensFlare;
    // May be absent.
    vk::Ref<vk::Light> light;
    // Authored: the base brightness and its factor.
    float brightness = 1;
    float multiplier = 6;
    // Authored: true for the lamp on top of the exterior shell.
    bool shellLamp = false;

    void Awake() override;
    void Update() override;
};

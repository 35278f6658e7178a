// The scene's sunlight in local space: a directional light and a lens flare that follow the current star.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace vk { class Light; class LensFlare; }

class SunLight : public vk::Component, public vk::Singleton<SunLight> {
public:
    vk::Ref<vk::LensFlare> lensFlare;
    vk::Ref<vk::Light> sunLight;
    // How far short of the observer the visibility test stops, in scene units.
    float minus = 1;

    static SunLight* Instance() { return vk::Singleton<SunLight>::Instance(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

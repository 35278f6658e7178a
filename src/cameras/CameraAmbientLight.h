// Ambient light that a camera brings with it: saved from the renderer, or set back on it by scene events.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

struct AmbientLightColors {
    vk::Color skyColor, equatorColor, groundColor;
};

class CameraAmbientLight : public vk::Component {
public:
    vk::Ref<vk::Camera> camera;
    bool useWorldInfoAmbientLight = false;
    vk::AmbientMode ambientLightMode = vk::AmbientMode::Flat;
    AmbientLightColors ambientLightColors;

    void SaveAmbientLightColors();
    // Flat mode takes the sky colour alone; the other modes take the three stored colours.
    void SetSceneAmbientLight() const;
    static void SetAmbientLightColors(const AmbientLightColors& colors);

    void Start() override {
        if (!camera) camera = GetComponent<vk::Camera>();
    }
    bool wantsFrameCallbacks() const override { return false; }
};

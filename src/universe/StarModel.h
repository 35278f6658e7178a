// The scaled-space model of a star: the sun sphere, its corona, its light and an atmosphere glow.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace vk { class Renderer; class Material; class Light; }

class StarModel : public vk::Component {
public:
    vk::Ref<vk::Renderer> sun;
    vk::Ref<vk::Renderer> corona;
    vk::Material* sunM = nullptr;
    vk::Material* coronaM = nullptr;
    vk::Ref<vk::Light> scaledSpaceLight;
    // The atmosphere shading of the glow round the star; its material's "_Color" is the settable colour.
    vk::Ref<vk::Renderer> atmosphere;

    // Light, both materials (colour and emission) and the atmosphere take the colour.
    void SetColor(const vk::Color& color);
    // The light takes the temperature's colour and everything else copies the light; returns it.
    vk::Color SetTemperature(float kelvin);

    void Awake() override;
    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    void TakeMaterials();
    void PaintMaterials(const vk::Color& color);
};

// A shell with a beacon lamp (bulb, glass, light and flare) and other glowing parts that follow its lights.
#pragma once
#include "engine/render/Light.h"
#include "src/customisation/ExteriorShell.h"

class BeaconShell : public ExteriorShell {
public:
    // Authored lamp parts; each may be absent.
    vk::Ref<vk::LensFlare> lensFlare;
    vk::Ref<vk::Light> bulb;
    vk::Ref<vk::Renderer> lampBulb, lampGlass;
    // Other glowing parts (signs, windows), lit while the lights are on.
    std::vector<vk::Ref<vk::Renderer>> emissives;

    // Collected at creation: the lamp's materials, their emission colours and start opacities, and every
    // material of the emissives with its emission colour.
    std::shared_ptr<vk::Material> lampBulbMaterial, lampGlassMaterial;
    vk::Color bulbColor, lampGlassColor;
    std::vector<std::shared_ptr<vk::Material>> emissivesMaterials;
    std::vector<vk::Color> emissiveMaterialsColors;
    float lampGlassStartOpacity = 1, lampBulbStartOpacity = 1;

    void Awake() override;
    // The first run switches the lights on.
    void Start() override;

    void SetOpacityNewShader(float opacity) override;
    void SetOpacityStandardShader(float opacity) override;
    float LampIntensity() const override { return _bulbIntensity; }
    void SetLampIntensity(float value) override;
    bool Lights() const override { return _lights; }
    void SetLights(bool value) override;
    // The lamp's renderers, light and flare are hidden with the rest of the shell.
    void EnableVisuals(bool enabled) override;

private:
    float StartOpacity(const vk::Material& m) const;
    float _bulbIntensity = 0;
    bool _lights = false;
};

// Colouring a star's model by an authored colour or by its temperature.
#include "src/universe/StarModel.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "src/universe/Star.h"

// Gives a star's light, sphere, corona and glow one colour, either handed in or worked out from a
// temperature. Both setters colour the light first and then paint the materials through the same
// helper.
void StarModel::Awake() {
    if (!scaledSpaceLight) scaledSpaceLight = GetComponentInChildren<vk::Light>(true);
}

void StarModel::Start() { TakeMaterials(); }

void StarModel::TakeMaterials() {
    if (!sunM && sun) sunM = sun->material();
    if (!coronaM && corona) coronaM = corona->material();
}

void StarModel::PaintMaterials(const vk::Color& color) {
    // Fetching the materials here too means painting doesn't depend on Start having run; those
    // already held are kept.
    TakeMaterials();
    for (vk::Material* m : {sunM, coronaM}) {
        if (!m) continue;
        m->SetColor("_Color", color);
        m->SetColor("_EmissionColor", color);
    }
    if (atmosphere) atmosphere->material()->SetColor("_Color", color);
}

void StarModel::SetColor(const vk::Color& color) {
    if (scaledSpaceLight) scaledSpaceLight->color = color;
    PaintMaterials(color);
}

vk::Color StarModel::SetTemperature(float kelvin) {
    const vk::Color color = LightTemperature::ColorFromTemperature(kelvin);
    if (scaledSpaceLight) scaledSpaceLight->color = color;
    PaintMaterials(scaledSpaceLight ? scaledSpaceLight->color : color);
    return color;
}

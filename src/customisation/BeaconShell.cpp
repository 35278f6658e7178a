// The beacon shell's lamp and emissive parts: collected once, then driven by the lamp intensity, lights and fades.
#include "src/customisation/BeaconShell.h"

namespace {
const char* const kEmission = "_EmissionColor";
// Written in place of a part's stored emission colour while the lights are off.
const vk::Color kDark(0, 0, 0, 1);
}  // namespace

// The standard shader keeps opacity in the colour's alpha, the other in _Opacity; this must read
// the same place the matching opacity setter writes.
float BeaconShell::StartOpacity(const vk::Material& m) const {
    return standardShader ? m.color().a : m.GetFloat("_Opacity");
}

// The base runs first; materials are then gathered only where none are set yet, so values already
// present are kept.
void BeaconShell::Awake() {
    ExteriorShell::Awake();
    if (emissivesMaterials.empty()) {
        for (const vk::Ref<vk::Renderer>& renderer : emissives) {
            if (!renderer) continue;
            for (const std::shared_ptr<vk::Material>& m : renderer->sharedMaterials()) {
                if (!m) continue;
                emissivesMaterials.push_back(m);
                // Pushed in step with the material, since SetLights pairs the two lists by index.
                // A material on two renderers is listed twice with the same colour.
                emissiveMaterialsColors.push_back(m->GetColor(kEmission));
            }
        }
    }
    if (!lampBulbMaterial && lampBulb && lampBulb->sharedMaterial()) {
        lampBulbMaterial = lampBulb->sharedMaterial();
        // Read before the lamp setters write to the material: these are the full-strength values
        // that intensity and fades scale.
        bulbColor = lampBulbMaterial->GetColor(kEmission);
        lampBulbStartOpacity = StartOpacity(*lampBulbMaterial);
    }
    if (!lampGlassMaterial && lampGlass && lampGlass->sharedMaterial()) {
        lampGlassMaterial = lampGlass->sharedMaterial();
        lampGlassColor = lampGlassMaterial->GetColor(kEmission);
        lampGlassStartOpacity = StartOpacity(*lampGlassMaterial);
    }
    ApplyOpacity(1);
    _opacity = 1;
}

void BeaconShell::Start() { SetLights(true); }

// Scales the stored colours, not the current ones, so calls don't compound: 0.5 set twice still
// gives half the glow, and 1 after 0 brings back the full colour.
void BeaconShell::SetLampIntensity(float value) {
    _bulbIntensity = value;
    if (bulb) bulb->intensity = value;
    if (lensFlare) lensFlare->brightness = value;
    if (lampBulbMaterial) SetMaterialEmissionColor(bulbColor * value, *lampBulbMaterial);
    if (lampGlassMaterial) SetMaterialEmissionColor(lampGlassColor * value, *lampGlassMaterial);
}

void BeaconShell::SetLights(bool value) {
    _lights = value;
    for (size_t i = 0; i < emissivesMaterials.size(); ++i)
        SetMaterialEmissionColor(value ? emissiveMaterialsColors[i] : kDark, *emissivesMaterials[i]);
}

void BeaconShell::SetOpacityStandardShader(float opacity) {
    ExteriorShell::SetOpacityStandardShader(opacity);
    if (lampBulbMaterial) lampBulbMaterial->SetColor(lampBulbMaterial->color().WithAlpha(lampBulbStartOpacity * opacity));
    if (lampGlassMaterial)
        lampGlassMaterial->SetColor(lampGlassMaterial->color().WithAlpha(lampGlassStartOpacity * opacity));
}

void BeaconShell::SetOpacityNewShader(float opacity) {
    ExteriorShell::SetOpacityNewShader(opacity);
    if (lampBulbMaterial) SetMaterialProperty("_Opacity", lampBulbStartOpacity * opacity, *lampBulbMaterial);
    if (lampGlassMaterial) SetMaterialProperty("_Opacity", lampGlassStartOpacity * opacity, *lampGlassMaterial);
}

void BeaconShell::EnableVisuals(bool enabled) {
    ExteriorShell::EnableVisuals(enabled);
    for (vk::Renderer* renderer : {lampBulb.get(), lampGlass.get()})
        if (renderer) renderer->SetEnabled(enabled);
    // Only the enabled flag changes, so the lamp's intensity survives being hidden.
    if (bulb) bulb->SetEnabled(enabled);
    if (lensFlare) lensFlare->SetEnabled(enabled);
}

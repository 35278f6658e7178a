// The base exterior shell: material collection, the two fade paths, visuals, colliders and bounds.
#include "src/customisation/ExteriorShell.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "src/customisation/MaterialExtensions.h"

// Keeps the state of one exterior: its opacity, and whether its renderers and colliders are on.
// Awake gathers the distinct materials of the renderers and leaves a list that is already filled
// alone. A fade then goes from SetOpacity through ApplyOpacity to one of two shader paths, each of
// which walks that list, so a material shared by three renderers is written once per fade step.
void ExteriorShell::Awake() {
    if (!shellMaterials.empty()) return;
    for (const vk::Ref<vk::Renderer>& renderer : shellVisuals) {
        if (!renderer) continue;
        for (const std::shared_ptr<vk::Material>& m : renderer->sharedMaterials())
            if (m && std::find(shellMaterials.begin(), shellMaterials.end(), m) == shellMaterials.end())
                shellMaterials.push_back(m);
    }
}

// Does nothing for the base shell; a subclass with lamps gets its SetLights called with the state
// it already reports.
void ExteriorShell::Start() { SetLights(Lights()); }

void ExteriorShell::SetOpacity(float value) {
    ApplyOpacity(value);
    _opacity = value;
}

void ExteriorShell::ApplyOpacity(float value) {
    if (standardShader) SetOpacityStandardShader(value);
    else SetOpacityNewShader(value);
}

void ExteriorShell::SetOpacityNewShader(float opacity) {
    for (const auto& m : shellMaterials) SetMaterialProperty("_Opacity", opacity, *m);
}

void ExteriorShell::SetOpacityStandardShader(float opacity) {
    using MaterialExtensions::BlendMode;
    for (const auto& m : shellMaterials) {
        // Below 0.9 the material blends, so 0.5 lets half of the background through. From 0.9 up
        // it is drawn opaque with depth writes, and the alpha set next no longer affects blending.
        MaterialExtensions::SetupBlendMode(*m, opacity < 0.9f ? BlendMode::Fade : BlendMode::Opaque);
        m->SetColor(m->color().WithAlpha(opacity));
    }
}

void ExteriorShell::EnableVisuals(bool enabled) {
    visualsEnabled_ = enabled;
    for (const vk::Ref<vk::Renderer>& renderer : shellVisuals)
        if (renderer) renderer->SetEnabled(enabled);
}

void ExteriorShell::EnableColliders(bool enabled) {
    collidersEnabled_ = enabled;
    for (const vk::Ref<vk::Collider>& collider : colliders)
        if (collider) collider->SetEnabled(enabled);
}

void ExteriorShell::SetMaterialEmissionColor(const vk::Color& color, vk::Material& material) {
    material.SetColor("_EmissionColor", color);
}

void ExteriorShell::SetMaterialProperty(const std::string& name, float value, vk::Material& material) {
    material.SetFloat(name, value);
}

vk::Bounds ExteriorShell::GetBounds() const {
    // Starting from the position keeps that point inside the box, even when all colliders lie to
    // one side of it.
    vk::Bounds box(transform()->position(), vk::Vector3::zero());
    for (vk::Collider* collider : GetComponentsInChildren<vk::Collider>(true)) box.Encapsulate(collider->bounds());
    return box;
}

void ExteriorShell::DescribeState(vk::JsonValue& out) const {
    out.Set("Opacity", vk::Json::ToJson(_opacity));
    out.Set("LampIntensity", vk::Json::ToJson(LampIntensity()));
    out.Set("Lights", Lights());
    out.Set("standardShader", standardShader);
    out.Set("visualsEnabled", visualsEnabled_);
    out.Set("collidersEnabled", collidersEnabled_);
    out.Set("materials", static_cast<int>(shellMaterials.size()));
}

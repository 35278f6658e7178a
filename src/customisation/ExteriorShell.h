// The vessel's exchangeable outside: a model that fades in and out, carries colliders and may carry lamps.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "src/scripting/StateDump.h"

class ExteriorShell : public vk::Component, public IDescribeState {
public:
    // Authored: the shell's renderers and colliders.
    std::vector<vk::Ref<vk::Renderer>> shellVisuals;
    std::vector<vk::Ref<vk::Collider>> colliders;
    // The distinct materials of shellVisuals, collected once.
    std::vector<std::shared_ptr<vk::Material>> shellMaterials;
    // The materials use the engine's standard shader (fade by colour alpha and blend mode) rather than the
    // game's own shell shader (fade by "_Opacity").
    bool standardShader = true;

    // The creation step.
    void Awake() override;
    // The first run re-applies the shell's own light state.
    void Start() override;

    virtual void SetOpacityNewShader(float opacity);
    virtual void SetOpacityStandardShader(float opacity);
    // The base shell has no lamps: it reads 0 and off, and ignores writes.
    virtual float LampIntensity() const { return 0; }
    virtual void SetLampIntensity(float) {}
    virtual bool Lights() const { return false; }
    virtual void SetLights(bool) {}
    virtual void EnableVisuals(bool enabled);
    virtual void EnableColliders(bool enabled);

    // 0 invisible, 1 solid; the travel fades move it.
    float Opacity() const { return _opacity; }
    // Through the shader path of the shell's materials, then stored.
    void SetOpacity(float value);
    // The shader path alone, without storing the value.
    void ApplyOpacity(float value);
    bool VisualsEnabled() const { return visualsEnabled_; }
    bool CollidersEnabled() const { return collidersEnabled_; }

    static void SetMaterialEmissionColor(const vk::Color& color, vk::Material& material);
    static void SetMaterialProperty(const std::string& name, float value, vk::Material& material);
    // A zero-size box at the shell's position grown round every collider in the shell's hierarchy.
    vk::Bounds GetBounds() const;

    void DescribeState(vk::JsonValue& out) const override;
    bool wantsFrameCallbacks() const override { return false; }

protected:
    float _opacity = 1;

private:
    bool visualsEnabled_ = true;
    bool collidersEnabled_ = true;
};

// Lights (directional, point, spot) and the lens flares drawn where a light shows on screen.
#pragma once
#include <memory>
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace vk {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    // Point and spot lights reach this far (metres) and fade to nothing there.
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone, degrees
    unsigned cullingMask = 0xFFFFFFFFu;
    // Kept for scenes that set them; shadows are not drawn.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }
};

// A glow with a few ghosts, drawn additively over the picture where its object (or, on a directional
// light, the light's source direction) appears, by cameras that carry a FlareLayer.
class LensFlare : public Component {
public:
    float brightness = 1.0f;
    Color color = Color::white();
    // How fast the flare fades in and out as it comes into view and leaves it (per second).
    float fadeSpeed = 3.0f;
    // The sprite of the main glow; the built-in soft dot when unset.
    std::shared_ptr<Texture> texture;

    // Current fade, 0..1, advanced every frame toward 1 when some flare camera sees the flare.
    float fade() const { return fade_; }
    void AdvanceFade(bool visible, float dt);

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    float fade_ = 0.0f;
};

}  // namespace vk

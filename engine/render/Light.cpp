// Light and lens-flare registration, and the flare's fade.
#include "engine/render/Light.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace vk {

// Keeps lights and flares registered with the render system while they are enabled; removal is
// skipped when Find gives no system.
void Light::OnEnable() { RenderSystem::Get().Add(this); }
void Light::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void LensFlare::OnEnable() { RenderSystem::Get().Add(this); }
void LensFlare::OnDisable() {
    fade_ = 0.0f;
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

void LensFlare::AdvanceFade(bool visible, float dt) {
    // At fadeSpeed 3 and dt 0.1 the step is 0.3; zero or less completes the fade in one call.
    const float step = fadeSpeed > 0 ? fadeSpeed * dt : 1.0f;
    fade_ = Mathf::MoveTowards(fade_, visible ? 1.0f : 0.0f, step);
}

}  // namespace vk

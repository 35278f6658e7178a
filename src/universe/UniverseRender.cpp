// The universe's bridge to drawing, physics queries and the HUD.
#include "src/universe/UniverseRender.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/cameras/CameraManager.h"
#include "src/hud/AstroHUD.h"
#include "src/hud/FlightUI.h"
#include "src/universe/IconInfo.h"
#include "src/universe/Star.h"
#include "src/universe/StarModel.h"
#include "src/universe/SunLight.h"
#include "src/vortex/TimeVortex.h"

namespace universe_render {

// Carries out the universe code's requests on lights, materials, lines, particles, icons and
// colliders, so that the simulation classes needn't handle those components themselves. A star's
// light takes two calls: ColourStarModel colours the model and returns its light, which the star
// keeps, and ApplyStarLight later aims that light and copies its look to the scene's sunlight and
// lens flare. Many of the helpers do nothing when their component is absent, so callers can pass
// on a failed lookup.
void TintShine(vk::GameObject* shine, const vk::Color& color) {
    vk::Renderer* renderer = shine->GetComponentInChildren<vk::Renderer>(true);
    if (!renderer) return;
    vk::Material* m = renderer->material();
    // Emission gets four times the tint, so a channel of 0.25 glows at 1.0 while the surface
    // colour stays at 0.25.
    m->SetColor("_EmissionColor", color * 4.0f);
    m->SetColor("_Color", color);
}

bool LineBlocked(const vk::Vector3& from, const vk::Vector3& to, unsigned layerMask) {
    return vk::Physics::Linecast(from, to, layerMask);
}

void StarsOverlapping(const vk::Vector3& centre, float radius, std::vector<Star*>& stars,
                      std::vector<vk::Collider*>& colliders) {
    // Both vectors belong to the caller and are reused between searches; the old stars must be
    // cleared because the loop only appends.
    stars.clear();
    vk::Physics::OverlapSphere(centre, radius, colliders);
    for (vk::Collider* c : colliders) {
        if (c->gameObject()->layer() != 9) continue;
        // The collider sits on a direct child of the star's object, so the Star component is
        // looked for one level up and no further.
        vk::Transform* parent = c->transform()->parent();
        if (!parent) continue;
        if (Star* s = parent->gameObject()->GetComponent<Star>()) stars.push_back(s);
    }
}

// Icons belong to the exterior view with the flight interface up; a scene without the interface (the title
// screen's system) lets the bodies decide alone.
bool IconsAllowed() {
    FlightUI* ui = FlightUI::Instance();
    if (!ui) return true;
    CameraManager* cameras = CameraManager::Instance();
    const TimeVortex* vortex = TimeVortex::Instance();
    return ui->IsVisible() && cameras && cameras->ActiveCamera() == CameraManager::GameCamera::Exterior &&
           !(vortex && vortex->VortexEnabled());
}
bool AstroHudVisible() {
    AstroHUD* overlay = AstroHUD::Instance();
    // A scene without the overlay counts as visible, so only an overlay that is present and hidden
    // gives false.
    return !overlay || overlay->Visible();
}
// The vessel's interior and the time vortex are absent from the scenes this system builds; the sunlight then
// follows the stars alone.
bool SunlightAllowed() { return true; }

// The icon sits at the point's screen position on the icon layer; behind the space camera it collapses, so an
// icon never shows a body that is out of sight (and never flickers between two places).
void PlaceIcon(IconInfo* icon, const vk::Vector3& worldPoint) {
    CameraManager* cameras = CameraManager::Instance();
    vk::Camera* camera = cameras ? cameras->spaceCamera.get() : nullptr;
    vk::RectTransform* rect = icon->rectTransform.get();
    if (!camera || !rect) return;
    const vk::Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    const bool inFront = screen.z > 0;
    icon->transform()->SetLocalScale(inFront ? vk::Vector3::one() : vk::Vector3::zero());
    if (!inFront) return;
    vk::Canvas* canvas = icon->gameObject()->GetComponentInParent<vk::Canvas>();
    const float unit = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    // Anchoring to the (0, 0) corner makes the position below an offset from that corner, in
    // canvas units. On a canvas scaled by 1.5, a screen x of 1920 becomes 1280.
    rect->anchorMin = rect->anchorMax = vk::Vector2(0, 0);
    rect->anchoredPosition = vk::Vector2(screen.x / unit, screen.y / unit);
}

void AttachIcon(IconInfo* icon) {
    AstroHUD* overlay = AstroHUD::Instance();
    if (overlay && overlay->astroIconsPanel) icon->transform()->SetParent(overlay->astroIconsPanel->transform(), false);
}

bool LightEnabled(vk::Light* light) { return light && light->enabled(); }
void SetLightEnabled(vk::Light* light, bool enabled) {
    if (light) light->SetEnabled(enabled);
}

vk::Light* ColourStarModel(vk::GameObject* model, bool useColour, const vk::Color& colour, float temperature) {
    StarModel* starModel = model->GetComponentInChildren<StarModel>(true);
    // Null tells the star it has no light, and its UpdateSunLight then returns before applying
    // anything.
    if (!starModel) return nullptr;
    if (useColour) starModel->SetColor(colour);
    else starModel->SetTemperature(temperature);
    return starModel->scaledSpaceLight.get();
}

void ApplyStarLight(Star* star, vk::Transform* lookAt, float intensity, float flareBrightness) {
    vk::Light* light = star->scaledSpaceLight.get();
    // Without a scaled-space light nothing is applied, and the scene's sunlight keeps its last
    // values.
    if (!light) return;
    light->transform()->LookAt(lookAt);
    light->intensity = intensity;
    SunLight* sun = SunLight::Instance();
    if (!sun) return;
    if (vk::Light* s = sun->sunLight.get()) {
        // The colour comes from the star's own light, which StarModel has already set, so both
        // lights and the flare match. The intensity is shared by the two lights, while the flare
        // has a brightness of its own from the other curve.
        s->color = light->color;
        s->intensity = intensity;
    }
    if (vk::LensFlare* flare = sun->lensFlare.get()) {
        flare->brightness = flareBrightness;
        flare->color = light->color;
    }
}

vk::LineRenderer* FindLine(vk::GameObject* go) { return go->GetComponent<vk::LineRenderer>(); }
void SetLinePointCount(vk::LineRenderer* line, int count) {
    if (line) line->SetPositionCount(count);
}
void SetLinePoints(vk::LineRenderer* line, const std::vector<vk::Vector3>& points) {
    if (line) line->SetPositions(points);
}
void SetLineColor(vk::LineRenderer* line, const vk::Color& color) {
    if (!line) return;
    vk::Material* m = line->material();
    // Lines emit at their plain colour, without the boost TintShine gives.
    m->SetColor("_EmissionColor", color);
    m->SetColor("_Color", color);
}
void SetLineEnabled(vk::LineRenderer* line, bool enabled) {
    if (line) line->SetEnabled(enabled);
}
void SetLineWidth(vk::LineRenderer* line, float width) {
    // The same width goes to both ends, so the line doesn't taper.
    if (line) line->SetWidth(width, width);
}

void SetChildParticlesPlaying(vk::GameObject* go, bool playing) {
    for (vk::Transform* child : go->transform()->children()) {
        // Only the first child that has a particle system under it is switched; the return leaves
        // later children as they are.
        if (auto* p = child->gameObject()->GetComponentInChildren<vk::ParticleSystem>(true)) {
            // Play is skipped while the particles are already running, so repeated calls with true
            // don't start them again.
            if (playing && !p->isPlaying()) p->Play();
            if (!playing) p->Stop();
            return;
        }
    }
}

}  // namespace universe_render

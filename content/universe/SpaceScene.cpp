// The "Space" scene (build index 1) and the universe's small templates: orbit lines, icons, planet shine
// and the Earth globe.
#include "content/universe/SpaceScene.h"

#include <memory>

#include "content/universe/BodyTextures.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/universe/EarthRotation.h"
#include "src/universe/EarthTextureManager.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/IconInfo.h"
#include "src/universe/OrbitOnRails.h"
#include "src/universe/SunLight.h"
#include "src/universe/UniverseManager.h"

namespace {

using vk::GameObject;

// Scaled-space units per metre: the Earth is 12.8 units across and Neptune's orbit 9 million.
constexpr double kScale = 1e-6;
// Planet shine sized so a planet far away still shows as a dot of a few pixels.
constexpr float kShiningPower = 1000;

GameObject* OrbitLine(vk::Transform* parent) {
    GameObject* go = GameObject::Create("Orbit Line", parent);
    auto* line = go->AddComponent<vk::LineRenderer>();
    line->useWorldSpace = false;
    auto material = std::make_shared<vk::Material>("Unlit/Transparent");
    material->name = "Orbit Line";
    line->SetSharedMaterial(material);
    go->AddComponent<OrbitRenderer>()->lineRenderer = line;
    return go;
}

// An icon: the picture (transparent until shown) and a larger invisible touch area over it.
GameObject* BodyIcon(vk::Transform* parent) {
    GameObject* go = vk::ui::CreateWidget("Body Icon", parent);
    vk::ui::RectOf(go)->sizeDelta = {28, 28};
    GameObject* picture = vk::ui::CreateWidget("Picture", go);
    vk::ui::RectOf(picture)->sizeDelta = {28, 28};
    auto* image = picture->AddComponent<vk::Image>();
    image->color = vk::Color(1, 1, 1, 0);
    image->raycastTarget = false;
    GameObject* touch = vk::ui::CreateWidget("Touch", go);
    vk::ui::RectOf(touch)->sizeDelta = {72, 72};
    auto* area = touch->AddComponent<vk::Image>();
    area->color = vk::Color::clear();
    area->raycastTarget = false;
    auto* icon = go->AddComponent<IconInfo>();
    icon->iconImage = image;
    icon->dummyIcon = area;
    icon->rectTransform = vk::ui::RectOf(go);
    return go;
}

GameObject* PlanetShine(vk::Transform* parent) {
    GameObject* go = GameObject::Create("Planet Shine", parent);
    auto material = std::make_shared<vk::Material>("Unlit/Color");
    material->name = "Planet Shine";
    vk::AddMeshRenderer(go, vk::Meshes::Sphere(0.5f, 12, 6), material);
    return go;
}

// A globe of the Earth that turns with the time of day and changes its face with the months.
GameObject* EarthGlobe(vk::Transform* parent) {
    GameObject* go = GameObject::Create("Earth Globe", parent);
    auto material = std::make_shared<vk::Material>("Standard");
    material->name = "Earth Globe";
    material->SetMainTexture(universe_content::EarthMonthTexture(1));
    vk::AddMeshRenderer(go, vk::Meshes::Sphere(0.5f, 64, 32), material);
    go->AddComponent<EarthRotation>();
    auto* months = go->AddComponent<EarthTextureManager>();
    for (int m = 1; m <= 12; ++m)
        months->textures[static_cast<size_t>(m - 1)] = {"Earth " + std::to_string(m), [m] {
                                                             return std::shared_ptr<vk::Texture>(
                                                                 universe_content::EarthMonthTexture(m));
                                                         }};
    return go;
}

vk::TemplateRegistration orbitLine("Orbit Line", OrbitLine);
vk::TemplateRegistration bodyIcon("Body Icon", BodyIcon);
vk::TemplateRegistration planetShine("Planet Shine", PlanetShine);
vk::TemplateRegistration earthGlobe("Earth Globe", EarthGlobe);

void BuildSpace() {
    CreateSpaceUniverse();

    GameObject* sunlight = GameObject::Create("SunLight");
    auto* light = sunlight->AddComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    sunlight->AddComponent<vk::LensFlare>();
    // The visibility lines stop a kilometre short of the observer, well clear of any planet beneath it.
    sunlight->AddComponent<SunLight>()->minus = 0.001f;

    // The probe: an axis as its first child, carrying a point whose forward is the axis.
    GameObject* probe = GameObject::Create("GlobeCoordinates");
    GameObject* axis = GameObject::Create("PointAxis", probe->transform());
    GameObject::Create("Point", axis->transform());
    probe->AddComponent<GlobeCoordinates>();

    // The observer camera that tours the system (content/cameras).
    vk::Templates::Instantiate("ObserverCamera");
}

}  // namespace

UniverseManager* CreateSpaceUniverse() {
    auto* universe = GameObject::Create("UniverseManager")->AddComponent<UniverseManager>();
    universe->scale = kScale;
    universe->SetTimeScale(1);
    universe->shiningPower = kShiningPower;
    universe->orbitLineTemplate = "Orbit Line";
    universe->iconTemplate = "Body Icon";
    universe->planetShineTemplate = "Planet Shine";
    return universe;
}

namespace {

struct SpaceRegistration {
    SpaceRegistration() { vk::SceneManager::Register("Space", 1, BuildSpace); }
} spaceRegistration;

}  // namespace

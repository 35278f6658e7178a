// The title backdrop: the Earth and the Moon as the game draws them, the starfield sky and the slow turn.
#include "content/persistence/TitleBackdrop.h"
#include "content/universe/PlanetShading.h"
#include <memory>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

// Turns its object about its own up axis.
class SlowSpin : public vk::Component {
public:
    float degreesPerSecond = 2;
    void Update() override { transform()->Rotate(vk::Vector3(0, degreesPerSecond * vk::Time::deltaTime(), 0)); }
};

// A body of the catalogue at the given size, drawn as it is in space: its maps, round outline and air.
vk::GameObject* Body(const std::string& name, float diameter) {
    vk::GameObject* go = vk::GameObject::Create(name);
    vk::AddMeshRenderer(go, universe_content::PlanetMesh(24), universe_content::PlanetSurfaceMaterial(name));
    go->AddComponent<universe_content::SphereDetail>();
    go->transform()->SetLocalScale(vk::Vector3(diameter, diameter, diameter));
    return go;
}

}  // namespace

void TitleBackdrop::Build() {
    vk::GameObject* cameraObject = vk::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<vk::Camera>();
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 500;
    camera->clearFlags = vk::CameraClearFlags::Skybox;
    // Nothing here has a hard edge for multisampling to smooth: the air's glow covers the planet's outline
    // and the Moon is a dim crescent. Without it the title costs about as much as a plain lit sphere does.
    camera->allowMSAA = false;
    cameraObject->transform()->SetPosition({0, 0, -10});

    auto sky = std::make_shared<vk::Material>("Skybox/Starfield");
    sky->SetFloat("_StarDensity", 1.4f);
    sky->SetFloat("_StarBrightness", 1.2f);
    vk::RenderSettings::SetSkybox(sky);
    vk::RenderSettings::SetAmbientMode(vk::AmbientMode::Flat);
    vk::RenderSettings::SetAmbientSkyColor({0.02f, 0.022f, 0.03f, 1});

    // The Sun from the upper right and a little behind the planet: a crescent of night with its city
    // lights stays on the lower left.
    vk::GameObject* sun = vk::GameObject::Create("Sunlight");
    auto* light = sun->AddComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.3f;
    sun->transform()->SetEulerAngles({15, -122, 0});

    // A horizon in the lower left, so the title and the panels sit over open space; tilted like a real world.
    vk::GameObject* pivot = vk::GameObject::Create("Planet");
    pivot->transform()->SetPosition({-4.0f, -5.0f, 0});
    pivot->transform()->SetEulerAngles({0, 0, -18});
    vk::GameObject* planet = Body("Earth", 9.2f);
    planet->transform()->SetParent(pivot->transform(), false);
    planet->transform()->SetLocalEulerAngles({0, 160, 0});
    planet->AddComponent<SlowSpin>()->degreesPerSecond = -3;
    if (const auto* air = universe_content::AtmosphereOf("Earth")) {
        // Thicker than to scale, so that the limb reads at this size.
        universe_content::AtmosphereLook look = *air;
        look.height = 0.04f;
        universe_content::AddAtmosphere(planet, look);
    }

    vk::GameObject* moon = Body("Moon", 0.8f);
    moon->transform()->SetPosition({4.6f, 2.9f, 6});
    moon->AddComponent<SlowSpin>()->degreesPerSecond = -5;
}

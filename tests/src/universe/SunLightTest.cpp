// Sunlight: what hides the star, where the light comes from, and how a star model takes its colour.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/Star.h"
#include "src/universe/StarModel.h"
#include "src/universe/SunLight.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Builds a small sky in which a star, a vessel at the origin and a directional light are wired
// through the universe and camera managers, then calls SunLight's LateUpdate by hand to see
// whether the star counts as hidden. No frames are run, so nothing else moves between checks. The
// world member comes first, so it exists before the constructor creates objects in it; the raw
// pointers do not own them. The last test leaves the sky aside and checks how a star passes its
// colour to its model.
struct Sky {
    UniverseTestWorld u;
    Star* star;
    AstroBody* vessel;
    AstroBody* camera;
    SunLight* sun;

    Sky() {
        vessel = u.AddBody("Vessel", AstroKind::Spaceship, {0, 0, 0});
        u.universe->keepAtOrigin = vessel;
        star = u.AddBody<Star>("Star", AstroKind::Star, {1.5e11, 0, 0}, 1.4e9);
        // The model's place in the scene is set by hand and is separate from the astronomical
        // position 1.5e11 m away; the sight line is tested in scene units.
        star->transform()->SetPosition({100, 0, 0});
        camera = u.AddBody("Camera Body", AstroKind::Camera, {0, 0, -10});
        auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
        cameras->astroBody = camera;
        // With no star chosen yet, this makes the star current, and it has to happen before
        // SunLight looks for one.
        u.universe->CheckStar(star);
        vk::GameObject* light = vk::GameObject::Create("Sunlight");
        // Light and flare are added before SunLight, so both are present when it joins them.
        light->AddComponent<vk::Light>()->type = vk::LightType::Directional;
        light->AddComponent<vk::LensFlare>();
        sun = light->AddComponent<SunLight>();
    }
    bool flareOn() const { return sun->lensFlare->enabled(); }
    bool lightOn() const { return sun->sunLight->enabled(); }
};

TEST(SunLight, ABodyOnLayerEightBetweenStarAndObserverHidesIt) {
    Sky s;
    s.sun->LateUpdate();
    EXPECT_TRUE(s.flareOn());
    EXPECT_TRUE(s.lightOn());
    // The light sits toward the star, at most 100 units out, and shines back at the origin.
    EXPECT_NEAR(s.sun->transform()->position().x, 100, 1e-3);
    EXPECT_NEAR(s.sun->transform()->forward().x, -1, 1e-5);

    vk::GameObject* planet = vk::GameObject::Create("Planet Model");
    planet->SetLayer(8);
    planet->transform()->SetPosition({50, 0, 0});
    // The sphere spans x from 45 to 55, squarely on the line from the origin to the star at 100.
    planet->AddComponent<vk::SphereCollider>()->SetRadius(5);
    s.sun->LateUpdate();
    EXPECT_FALSE(s.flareOn());
    EXPECT_FALSE(s.lightOn());

    // Position and size stay the same, so the layer alone brings the light back; this also shows
    // that hiding is undone on the next update.
    planet->SetLayer(0);  // other layers do not count
    s.sun->LateUpdate();
    EXPECT_TRUE(s.flareOn());
    EXPECT_TRUE(s.lightOn());
}

TEST(SunLight, APlanetBehindTheObserverLeavesTheStarInView) {
    // The vessel hangs over the day side: the planet lies just below it, away from the star.
    Sky s;
    vk::GameObject* planet = vk::GameObject::Create("Planet Model");
    planet->SetLayer(8);
    planet->transform()->SetPosition({-3, 0, 0});
    // The sphere spans x from -5.5 to -0.5 and stops half a unit short of the observer, so a test
    // that looked along the line in both directions would wrongly hit it.
    planet->AddComponent<vk::SphereCollider>()->SetRadius(2.5f);
    s.sun->LateUpdate();
    EXPECT_TRUE(s.flareOn());
    EXPECT_TRUE(s.lightOn());
}

// Makes by hand the hierarchy a loaded star model would have: a sphere whose renderer StarModel
// refers to, and a child light. The caller attaches it to the star and then calls
// AfterScaledSpawn.
vk::GameObject* StarModelObject(vk::Transform* parent) {
    vk::GameObject* model = vk::GameObject::Create("Star Model", parent);
    vk::GameObject* sunSphere = vk::GameObject::Create("Sun", model->transform());
    auto* sunRenderer = sunSphere->AddComponent<vk::MeshRenderer>();
    sunRenderer->SetSharedMaterial(std::make_shared<vk::Material>("Standard"));
    vk::GameObject::Create("Light", model->transform())->AddComponent<vk::Light>();
    auto* starModel = model->AddComponent<StarModel>();
    starModel->sun = sunRenderer;
    return model;
}

TEST(Star, ModelTakesTheAuthoredColourOrTheTemperatures) {
    // Alpha is the switch: above zero the authored colour is used as it stands, alpha included; at
    // zero its red, green and blue are ignored and the temperature decides.
    struct Case { float alpha; bool authored; } cases[] = {{0.5f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        UniverseTestWorld u;
        StarData* data = AstroCatalogue::Create<StarData>("Coloured Star");
        data->temperature = 3000;
        data->averageColor = {0.2f, 0.4f, 0.6f, c.alpha};
        auto* star = vk::GameObject::Create("Star")->AddComponent<Star>();
        star->LoadBodyData(data);
        star->scaledSpaceBody = StarModelObject(star->transform());
        // Needs both the loaded data and the model in place, because it colours the light and the
        // sphere's emission from them.
        star->AfterScaledSpawn();
        ASSERT_TRUE(star->scaledSpaceLight);
        const vk::Color expected = c.authored ? data->averageColor : LightTemperature::ColorFromTemperature(3000);
        EXPECT_EQ(star->scaledSpaceLight->color, expected) << c.alpha;
        StarModel* model = star->scaledSpaceBody->GetComponent<StarModel>();
        EXPECT_EQ(model->sunM->GetColor("_EmissionColor"), expected);
    }
}

}  // namespace

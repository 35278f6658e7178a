// The "Space" scene with the authored Solar System: models, orbit lines, the current star and planet shine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/OrbitOnRails.h"
#include "src/universe/Star.h"
#include "src/universe/SunLight.h"
#include "src/universe/UniverseManager.h"

namespace {

// Loads the scene, anchors it on a camera body, generates the Solar System and parks the camera
// 400 km above the Earth, then checks what that viewpoint brings up. The order matters: the
// managers exist only after the scene has loaded, the camera has to be the anchor before
// generation, and the bodies need a frame to reach their orbits before the camera can be placed by
// them. The frames that follow let the models spawn.
TEST(SpaceScene, SolarSystemSeenFromNearTheEarth) {
    vk::World world(std::make_unique<vk::VirtualClock>(0.02));
    EXPECT_EQ(vk::SceneManager::BuildIndexOf("Space"), 1);
    world.scenes().LoadSceneAsync("Space");
    world.RunFrames(2);
    UniverseManager* universe = UniverseManager::Instance();
    ASSERT_TRUE(universe);
    ASSERT_TRUE(SunLight::Instance());

    auto* camera = vk::GameObject::Create("Space Camera Body")->AddComponent<AstroBody>();
    camera->astroKind = AstroKind::Camera;
    auto* cameras = vk::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    cameras->astroBody = camera;
    world.RunFrame();
    ASSERT_EQ(universe->keepAtOrigin.get(), camera) << "the camera's body anchors an empty universe";

    universe->gameDate = vk::DateTime(2024, 3, 20, 3, 6, 0);
    universe->GenerateSolarSystem(AstroCatalogue::stars().front());
    // This frame moves the new bodies onto their orbits for gameDate, so the Earth's position and
    // velocity read below are meaningful.
    world.RunFrame();
    AstroBody* earth = universe->FindAstroBody(AstroCatalogue::defaultPlanet());
    ASSERT_TRUE(earth);
    camera->SetPosition(earth->Position() + Vec3d(0, earth->diameter / 2 + 400000, 0));
    // The Earth runs at nearly 30 km/s, so the camera takes the same velocity to stay at its
    // height while the frames pass.
    camera->SetVelocity(earth->Velocity());
    world.RunFrames(6);

    ASSERT_TRUE(earth->scaledSpaceBody);
    EXPECT_NEAR(earth->scaledSpaceBody->transform()->localScale().x, earth->diameter * universe->scale, 1e-3);
    // Layer 8 holds the scaled models, the layer SunLight tests for bodies hiding the star; the
    // full-size local model stays on layer 0.
    EXPECT_EQ(earth->scaledSpaceBody->layer(), 8);
    ASSERT_TRUE(earth->localSpaceBody) << "400 km up is well within diameter + 1000 km";
    EXPECT_EQ(earth->localSpaceBody->layer(), 0);
    EXPECT_FALSE(universe->SpawnsPending());

    Star* sun = universe->CurrentStar();
    ASSERT_TRUE(sun) << "the sun's model loaded and made it current";
    ASSERT_TRUE(sun->scaledSpaceLight);
    EXPECT_TRUE(sun->scaledSpaceLight->enabled());

    AstroBody* saturn = universe->FindAstroBody(AstroCatalogue::FindByName("Saturn"));
    AstroBody* moon = universe->FindAstroBody(AstroCatalogue::FindByName("Moon"));
    ASSERT_TRUE(saturn && moon);
    // Far away, a planet shows as its shine only; the Moon, near, shows its model.
    EXPECT_FALSE(saturn->scaledSpaceBody);
    ASSERT_TRUE(saturn->shining);
    EXPECT_TRUE(saturn->shining->activeSelf());
    EXPECT_TRUE(moon->scaledSpaceBody);

    // Orbit lines hang under their barycenters and start near their bodies.
    vk::Transform* line = sun->transform()->Find("Earth Orbit");
    ASSERT_TRUE(line);
    auto* renderer = line->gameObject()->GetComponent<vk::LineRenderer>();
    ASSERT_EQ(renderer->positionCount(), 180);
    const vk::Vector3 first = renderer->GetPosition(0);
    // The line's points are relative to the sun and in scaled units, so the Earth's offset is
    // brought to the same frame before comparing.
    const Vec3d earthFromSun = (earth->Position() - sun->Position()) * universe->scale;
    // With 180 points spread evenly round a near circle, neighbours lie 2° or about 0.035 radii
    // apart, so 4% allows the first point to be roughly one segment away from the body.
    EXPECT_LT(Vec3d::Distance(Vec3d(first), earthFromSun), earthFromSun.magnitude() * 0.04);
    EXPECT_TRUE(earth->transform()->Find("Moon Orbit"));
}

}  // namespace

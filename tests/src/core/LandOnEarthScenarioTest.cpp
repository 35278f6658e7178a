// Plays the landing on the Earth's surface in-process: the surface scene, its world settings, and the vessel
#include <gtest/gtest.h>
// resting on its ground.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/core/SceneManager.h"
#include "src/core/PatronMonument.h"
#include "src/core/VORNAK.h"
#include "src/core/WorldInfo.h"
#include "src/persistence/GameScenes.h"
#include "tests/src/InProcessScenario.h"

namespace {

TEST(SurfaceScenes, EveryBodyWithALandingSceneNamesABuiltScene) {
    for (const char* name : {"Earth", "Moon", "Mars"}) EXPECT_TRUE(GameScenes::SceneExists(name)) << name;
}

TEST(LandOnEarthScenario, TheShipComesToRestOnTheGroundOfTheEarthsSurfaceScene) {
    InProcessScenario run("land_on_earth.vks", [] {
        VORNAK* ship = VORNAK::Instance();
        vk::Terrain* ground = vk::Terrain::activeTerrain();
        ASSERT_TRUE(ship && ground && WorldInfo::Instance());
        EXPECT_FLOAT_EQ(WorldInfo::Instance()->gravity.y, -9.81f);
        EXPECT_EQ(vk::FindObjectsOfType<PatronMonument>().size(), 3u);
        // Resting: still, its lowest point on the ground below it (within the slope under its footprint).
        ASSERT_TRUE(ship->rigidbody);
        EXPECT_LT(ship->rigidbody->velocity().magnitude(), 0.2f);
        const vk::Vector3 p = ship->transform()->position();
        const float below = ground->SampleHeight(p) + ground->GetPosition().y;
        EXPECT_NEAR(p.y, below, 3.0f);

        // A quick hop on the ground lands 3 to 10 metres from the monument unvisited longest, and visits it.
        ship->RequestQuickHop();
        vk::World::Get().RunFor(5.35 + 5 + 1);
        EXPECT_TRUE(ship->hopEnabled);
        EXPECT_EQ(ship->vornakState(), VORNAK_State::On);
        int visited = 0;
        for (PatronMonument* monument : vk::FindObjectsOfType<PatronMonument>()) {
            if (!monument->visited) continue;
            ++visited;
            vk::Vector3 offset = ship->transform()->position() - monument->transform()->position();
            offset.y = 0;
            EXPECT_GE(offset.magnitude(), 2.5f);
            EXPECT_LE(offset.magnitude(), 10.5f);
        }
        EXPECT_EQ(visited, 1);
    });
    const DumpValue vessel = run.Read("land_on_earth-vornak.json")["components"]["VORNAK"];
    EXPECT_EQ(vessel["vornakState"], 3);
    EXPECT_EQ(vessel["landingOnSurface"], false);
    EXPECT_EQ(vessel["ConstrainPosition"], false);
    const DumpValue save = run.Read("land_on_earth-save.json");
    EXPECT_EQ(save["Present"]["location"]["sceneName"], "Earth");
    // Landings on a surface cost nothing.
    EXPECT_EQ(save["mainPellux"], 50000.0);
}

}  // namespace

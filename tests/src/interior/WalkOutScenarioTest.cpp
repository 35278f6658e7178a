// Plays the walk out of the vessel onto the Earth's surface in-process: the player leaves through the open doors
// and stands on the terrain in front of the vessel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/core/VORNAK.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/VORNAKPlayer.h"
#include "tests/src/InProcessScenario.h"

namespace {

TEST(WalkOutScenario, ThePlayerWalksThroughTheDoorsOntoTheTerrain) {
    InProcessScenario run("walk_out_on_earth.vks", [] {
        VORNAKPlayer* player = VORNAKPlayer::Instance();
        vk::Terrain* ground = vk::Terrain::activeTerrain();
        VORNAK* ship = VORNAK::Instance();
        ASSERT_TRUE(player && ground && ship && player->rigidbody);
        EXPECT_FALSE(player->InsideVORNAK());
        EXPECT_EQ(player->gameObject()->layer(), interior_layers::kOutside);
        // Standing: on the ground under its feet, not falling or sinking.
        const vk::Vector3 feet = player->transform()->position();
        EXPECT_NEAR(feet.y, ground->SampleHeight(feet) + ground->GetPosition().y, 0.25f);
        EXPECT_LT(std::fabs(player->rigidbody->velocity().y), 0.2f);
        // Off the doorway's line it has walked away: the room is no longer drawn over the outside.
        EXPECT_FALSE(player->doorArea);
        ASSERT_TRUE(player->cameraGroup && player->cameraGroup->camera);
        EXPECT_EQ(player->cameraGroup->camera->cullingMask & interior_layers::kRoomMask, 0u);
        // Out in front of the vessel, a few metres away.
        vk::Vector3 away = feet - ship->transform()->position();
        away.y = 0;
        EXPECT_GT(away.magnitude(), 3.0f);
        EXPECT_LT(away.magnitude(), 30.0f);
    });
    const DumpValue inside = run.Read("walk_out_on_earth-inside.json");
    EXPECT_EQ(inside["layer"], interior_layers::kInside);
    EXPECT_EQ(inside["components"]["VORNAKPlayer"]["kinematic"], false);
    // Through the doorway it is outside, near the door area it left.
    const DumpValue doorway = run.Read("walk_out_on_earth-doorway.json")["components"]["VORNAKPlayer"];
    EXPECT_EQ(doorway["InsideVORNAK"], false);
    EXPECT_EQ(doorway["doorArea"], "DoorArea");
}

}  // namespace

// The walking player through the door area, and the time column's smoothed spin.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/TimeColumn.h"
#include "src/interior/VORNAKPlayer.h"
#include "tests/src/core/VesselFixture.h"

namespace {

// Walks a player through a door area and checks which side of the doors it counts as being on,
// then checks how a time column speeds up, coasts and hides. The walking tests build a small room
// by hand, place the player and call the trigger's exit handler themselves, so the position at
// that call decides inside or outside. That one decision shows in the layer, the camera mask, the
// ground mask and the parent. The column tests use a bare scratch world and compare speeds from
// frame to frame.
class WalkingPlayerTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the room would be built on a half-made vessel.
        if (HasFatalFailure()) return;
        vk::BuildScope scope;
        // The fixture's column sits on the interior's own object and hides it at scale zero: the room's parts
        // get a node of their own.
        room = vk::GameObject::Create("Room");
        area = vk::GameObject::Create("DoorArea", room->transform());
        area->SetTag(VORNAKPlayer::kDoorAreaTag);
        // The door area faces out of the room, which lies toward +Z.
        area->transform()->SetPosition({0, 1, -7});
        // Half a turn about Y points the area's forward from +Z to -Z. With the area at z = -7, a
        // smaller z is therefore outside and a larger z is inside.
        area->transform()->SetRotation(vk::Quaternion::Euler(0, 180, 0));
        trigger = area->AddComponent<vk::BoxCollider>();
        trigger->SetIsTrigger(true);
        vk::GameObject* body = vk::GameObject::Create("Player", room->transform());
        vk::GameObject::Create("Eyes", body->transform());
        player = body->AddComponent<VORNAKPlayer>();
        player->exteriorCamera = body->AddComponent<vk::Camera>();
        player->groundCheck = body->AddComponent<GroundCheck>();
        // The four masks all differ, so a check can tell which one was applied: 0x1 and 0x10 for
        // inside, 0x3 and 0x20 for outside.
        player->onlyExterior = 0x1;
        player->exteriorAndShell = 0x3;
        player->groundInterior = 0x10;
        player->groundExterior = 0x20;
    }
    // Calls the exit handler directly, without needing a physics step. The position must be set
    // first, because the side is judged from where the player stands: z = -9 is 2 beyond the area
    // outward, z = -5 is 2 into the room.
    void LeaveAt(vk::Vector3 position) {
        player->transform()->SetPosition(position);
        player->OnTriggerExit(trigger);
    }
    vk::GameObject* room = nullptr;
    vk::GameObject* area = nullptr;
    vk::BoxCollider* trigger = nullptr;
    VORNAKPlayer* player = nullptr;
};

TEST_F(WalkingPlayerTest, LeavingTheDoorAreaOutwardTurnsThePlayerOutsideAndInwardBackIn) {
    world_->RunFrames(1);
    EXPECT_EQ(player->gameObject()->layer(), interior_layers::kInside);
    LeaveAt({0, 0, -9});
    EXPECT_FALSE(player->InsideVORNAK());
    EXPECT_EQ(player->gameObject()->layer(), interior_layers::kOutside);
    // The layer change has to reach the player's children too, not just its own object.
    EXPECT_EQ(player->transform()->Find("Eyes")->gameObject()->layer(), interior_layers::kOutside);
    EXPECT_EQ(player->exteriorCamera->cullingMask, 0x3u);
    EXPECT_EQ(player->groundCheck->layerMask, 0x20u);
    EXPECT_EQ(player->doorArea.get(), area->transform());
    EXPECT_EQ(player->transform()->parent(), nullptr) << "no floating origin in this scene";

    LeaveAt({0.5f, 0, -5});
    EXPECT_TRUE(player->InsideVORNAK());
    EXPECT_EQ(player->gameObject()->layer(), interior_layers::kInside);
    EXPECT_EQ(player->exteriorCamera->cullingMask, 0x1u);
    EXPECT_EQ(player->groundCheck->layerMask, 0x10u);
    EXPECT_EQ(player->doorArea.get(), nullptr);
    // Going out detached the player from the room, so coming back in has to restore the parent.
    EXPECT_EQ(player->transform()->parent(), room->transform());
}

TEST_F(WalkingPlayerTest, WalkingAwayFromTheDoorsHidesTheRoomButStayingNearKeepsIt) {
    world_->RunFrames(1);
    interior->SetVisible(true);
    // Leaving at 1.5 beyond the area turns the player outside and sets doorArea, which the
    // following frames measure the distance from.
    LeaveAt({0, 0, -8.5f});
    // Off to the side but within 2 m: the room stays.
    player->transform()->SetPosition({1.5f, 1, -7});
    world_->RunFrames(1);
    EXPECT_TRUE(interior->Visible());
    // Now 5 to the side. No trigger event is sent here: the frame update alone has to notice the
    // distance, hide the room and drop doorArea.
    player->transform()->SetPosition({5, 1, -7});
    world_->RunFrames(1);
    EXPECT_FALSE(interior->Visible());
    EXPECT_EQ(player->doorArea.get(), nullptr);
}

class TimeColumnTest : public ScratchWorldTest {
protected:
    TimeColumnTest() : ScratchWorldTest("vk-time-column") {}
};

TEST_F(TimeColumnTest, SpeedsRiseAndCoastSmoothlyAndAHiddenColumnStillSpins) {
    vk::GameObject* go = vk::GameObject::Create("TimeColumn");
    auto* column = go->AddComponent<TimeColumn>();
    column->rotationSpeed1 = 100;
    column->rotationSpeed2 = -50;
    world_->RunFrames(1);
    column->SetRunning(true);
    column->SetVisible(false);
    world_->RunFor(1.0);
    // One second must bring both speeds past half of their targets, 100 and -50. The opposite
    // signs check that the smoothing works in both directions.
    EXPECT_GT(column->lerpedRotationSpeed1, 50);
    EXPECT_LT(column->lerpedRotationSpeed2, -25);
    // Hiding is done by scale and not by deactivating the object, which is why the rotation goes
    // on.
    EXPECT_EQ(go->transform()->localScale(), vk::Vector3::zero());
    EXPECT_GT(go->transform()->localEulerAngles().y, 1) << "hidden, it spins on";
    column->SetRunning(false);
    float last = column->lerpedRotationSpeed1;
    for (int i = 0; i < 30; ++i) {
        // Every frame must lose some speed but less than a tenth of it, so after 30 frames more
        // than 0.9^30, about 4%, is still left.
        world_->RunFrames(1);
        EXPECT_LT(column->lerpedRotationSpeed1, last);
        EXPECT_GT(column->lerpedRotationSpeed1, last * 0.9f) << "no jump to 0";
        last = column->lerpedRotationSpeed1;
    }
    column->SetVisible(true);
    EXPECT_EQ(go->transform()->localScale(), vk::Vector3::one());
}

}  // namespace

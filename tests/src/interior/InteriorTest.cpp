// The console room: power-up and power-down with the hum and groans, lights, doors, visibility and the room's gravity.
#include <gtest/gtest.h>
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKPlayer.h"
#include "tests/src/ScratchWorldFixture.h"

namespace {

// Builds a small console room by hand, with a hum, groans, effects, two lights and two doors, then
// drives the interior's routines and setters. World time is stepped in chosen amounts so that
// checks fall just before and just after each expected change. Every test gets its own room from
// SetUp, and Run is the way power-up and power-down routines are handed to the interior.
class InteriorTest : public ScratchWorldTest {
protected:
    InteriorTest() : ScratchWorldTest("vk-interior") {}

    void SetUp() override {
        ScratchWorldTest::SetUp();
        if (HasFatalFailure()) return;
        vk::BuildScope scope;
        room = vk::GameObject::Create("Interior");
        interior = room->AddComponent<VORNAKInterior>();
        interior->mainConsoleHum = Source("hum", true);
        interior->mainConsoleHum->SetClip(vk::AudioClip::Create("hum", 44100, 1, 44100));
        // Unlike the other sources, the hum is set to play on awake, but at volume 0, so raising
        // the volume is what makes it heard.
        interior->mainConsoleHum->SetPlayOnAwake(true);
        interior->mainConsoleHum->SetVolume(0);
        interior->mainConsoleGroans = Source("groans", false);
        interior->effects = Source("effects", false);
        // Each groan clip lasts 0.1 seconds (4410 samples at 44100 per second), well inside the
        // one-second pause between groans.
        interior->groansClips = {vk::AudioClip::Create("groan 1", 4410, 1, 44100),
                                 vk::AudioClip::Create("groan 2", 4410, 1, 44100)};
        // Equal ends of the range fix the pause at one second, which makes the groan timeline
        // predictable.
        interior->groansInterval = {1, 1};
        // Two different intensities show that each light is halved and restored from its own
        // value.
        for (float intensity : {2.0f, 0.8f}) {
            auto* light = vk::GameObject::Create("Light", room->transform())->AddComponent<vk::Light>();
            light->intensity = intensity;
            interior->lightsList.emplace_back(light);
        }
        interior->leftDoor = vk::GameObject::Create("leftDoor", room->transform());
        interior->rightDoor = vk::GameObject::Create("rightDoor", room->transform());
        world_->RunFrames(1);
    }

    vk::AudioSource* Source(const char* name, bool loop) {
        auto* source = vk::GameObject::Create(name, room->transform())->AddComponent<vk::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(loop);
        return source;
    }
    // The routine is moved into the interior. Tests read state straight after this call, so they
    // rely on the routine's first stretch running inside StartRoutine.
    void Run(vk::Routine routine) { interior->StartRoutine(std::move(routine)); }

    vk::GameObject* room = nullptr;
    VORNAKInterior* interior = nullptr;
};

// The slow power-up takes about three and a half seconds: still off at 3.4, on with full hum at
// 3.6.
TEST_F(InteriorTest, InstantPowerUpIsOnAtOnceAndTheSlowOneAfterTheHumHasRisen) {
    struct Case {
        bool instant;
        bool onAtOnce;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.instant);
        // Power and volume are put back by hand, since the previous case leaves both up.
        interior->poweredOn = false;
        interior->mainConsoleHum->SetVolume(0);
        Run(interior->Startup(c.instant));
        EXPECT_EQ(interior->poweredOn, c.onAtOnce);
        EXPECT_EQ(interior->HumVolume() == 1.0f, c.instant);
        world_->RunFor(3.4);
        EXPECT_EQ(interior->poweredOn, c.onAtOnce);
        world_->RunFor(0.2);
        EXPECT_TRUE(interior->poweredOn);
        EXPECT_FLOAT_EQ(interior->HumVolume(), 1.0f);
    }
}

TEST_F(InteriorTest, APowerUpAfterAPowerDownLeavesTheHumStoppedAndMuted) {
    Run(interior->Startup(true));
    ASSERT_TRUE(interior->mainConsoleHum->isPlaying());
    Run(interior->Shutdown());
    // The power-down is given 3.6 seconds to finish before its result is read.
    world_->RunFor(3.6);
    EXPECT_FALSE(interior->poweredOn);
    EXPECT_FALSE(interior->mainConsoleHum->isPlaying());
    Run(interior->Startup(true));
    world_->RunFrames(2);
    EXPECT_TRUE(interior->poweredOn);
    EXPECT_FLOAT_EQ(interior->HumVolume(), 1.0f);
    EXPECT_FALSE(interior->mainConsoleHum->isPlaying());
    EXPECT_TRUE(interior->mainConsoleHum->mute());
}

// Groans start at about 1, 2, 3 and 4 seconds, and the checks fall half a second off those
// moments. The index starts at -1 and then runs 0, 1, 0, 1 over the two clips.
TEST_F(InteriorTest, GroansPlayInOrderAndStopAtTheFirstWakeUpAfterPowerDown) {
    Run(interior->Startup(true));
    world_->RunFor(0.5);
    EXPECT_EQ(interior->groan, -1) << "the first groan waits one pause";
    world_->RunFor(1.0);
    EXPECT_EQ(interior->groan, 0);
    world_->RunFor(1.0);
    EXPECT_EQ(interior->groan, 1);
    world_->RunFor(1.0);
    EXPECT_EQ(interior->groan, 0) << "the clips wrap round";
    // Power is cut by writing the flag, not through Shutdown, so the groan routine notices only
    // when its current pause ends.
    interior->poweredOn = false;
    world_->RunFor(1.0);
    // One more groan starts and the source is stopped at once.
    EXPECT_EQ(interior->groan, 1);
    EXPECT_FALSE(interior->mainConsoleGroans->isPlaying());
    // Three further pauses would have moved the index on if the routine were still running.
    world_->RunFor(3.0);
    EXPECT_EQ(interior->groan, 1) << "the routine has ended";
}

// Halving is per light: 2.0 becomes 1.0 and 0.8 becomes 0.4. Each switch gets 0.3 seconds to take
// effect before the intensities are read.
TEST_F(InteriorTest, LightsOffHalvesTheRecordedIntensitiesAndOnRestoresThem) {
    interior->SetLights(false);
    world_->RunFor(0.3);
    EXPECT_FLOAT_EQ(interior->lightsList[0]->intensity, 1.0f);
    EXPECT_FLOAT_EQ(interior->lightsList[1]->intensity, 0.4f);
    // A later change is never recorded: on again restores the first intensities.
    interior->lightsList[0]->intensity = 5;
    interior->SetLights(true);
    world_->RunFor(0.3);
    EXPECT_FLOAT_EQ(interior->lightsList[0]->intensity, 2.0f);
    EXPECT_FLOAT_EQ(interior->lightsList[1]->intensity, 0.8f);
}

// The leaves swing in opposite directions, so the left one's -90 degrees reads as 270. Closing is
// sampled at 0.2, 0.4 and 0.6 seconds, and the open request made at 0.2 must not turn it back.
TEST_F(InteriorTest, DoorsClosingIgnoreAnOpenAndReadOpenUntilTheyAreShut) {
    interior->SetDoors(true);
    EXPECT_TRUE(interior->Doors());
    world_->RunFor(0.6);
    EXPECT_NEAR(interior->leftDoor->transform()->localEulerAngles().y, 270, 0.1);
    EXPECT_NEAR(interior->rightDoor->transform()->localEulerAngles().y, 90, 0.1);
    interior->SetDoors(false);
    world_->RunFor(0.2);
    interior->SetDoors(true);
    EXPECT_TRUE(interior->Doors());
    world_->RunFor(0.2);
    EXPECT_TRUE(interior->Doors()) << "still closing";
    world_->RunFor(0.2);
    EXPECT_FALSE(interior->Doors());
    // The angle to the identity rotation is compared because a nearly shut leaf could read as
    // 359.9 degrees instead of 0.
    EXPECT_NEAR(vk::Quaternion::Angle(interior->rightDoor->transform()->localRotation(), vk::Quaternion::identity()), 0, 0.1);
}

// Hiding deactivates the door object yet leaves the hum unmuted; only SetAudible reaches the
// sources.
TEST_F(InteriorTest, HidingKeepsTheRoomAudibleOnlyAudibleMutes) {
    interior->SetVisible(true);
    interior->SetVisible(false);
    EXPECT_FALSE(interior->leftDoor->activeSelf());
    EXPECT_FALSE(interior->mainConsoleHum->mute());
    interior->SetAudible(false);
    EXPECT_TRUE(interior->mainConsoleHum->mute());
    EXPECT_TRUE(interior->effects->mute());
}

// From rest, one second of fall gives -9.81. Scene gravity added on top would give -11.43 in the
// second round, far outside the 0.3 tolerance.
TEST_F(InteriorTest, TheWalkingPlayerFallsAtEarthGravityWhateverTheScenesGravity) {
    vk::GameObject* body = vk::GameObject::Create("Player");
    auto* rigidbody = body->AddComponent<vk::Rigidbody>();
    auto* player = body->AddComponent<VORNAKPlayer>();
    player->rigidbody = rigidbody;
    for (const vk::Vector3 gravity : {vk::Vector3::zero(), vk::Vector3(0, -1.62f, 0)}) {
        SCOPED_TRACE(gravity.y);
        vk::Physics::SetGravity(gravity);
        // The second round would otherwise begin at the speed reached in the first.
        rigidbody->SetVelocity(vk::Vector3::zero());
        world_->RunFor(1.0);
        EXPECT_NEAR(rigidbody->velocity().y, -9.81f, 0.3f);
    }
}

}  // namespace

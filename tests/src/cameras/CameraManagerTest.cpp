// The camera manager over the authored rigs: which cameras draw in each view, render distance and fog, the
// observer's place in universe space, the rotation hand-over and the one manager that stays.
#include <cmath>
#include "content/persistence/CompanionTemplates.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Templates.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "src/cameras/CameraAmbientLight.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/DisplayRotation.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/cameras/SkyboxCamera.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/core/WorldInfo.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/hud/FlightUI.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/universe/UniverseManager.h"
#include "src/vortex/TimeVortex.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using View = CameraManager::GameCamera;

// Puts the space and exterior rigs, made from their templates, around the base fixture's vessel,
// and adds bare groups for the walking and vortex views. The raw pointers are shortcuts for the
// tests; the objects live in the fixture's world.
class CameraManagerTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-built world.
        if (HasFatalFailure()) return;
        cameras = vk::Templates::Instantiate(companion_templates::kSpaceCamera)->GetComponent<CameraManager>();
        local = vk::Templates::Instantiate(companion_templates::kLocalCamera)->GetComponent<CameraComponentsGroup>();
        ASSERT_TRUE(cameras && local && local->mouseOrbitImproved);
        // The manager and the exterior rig come from separate templates, so they are joined by
        // hand here, and the orbit is given the vessel to circle.
        cameras->localSpace = local;
        local->mouseOrbitImproved->target = vessel->transform();

        fps = MakeGroup("FPSCamera");
        vortex = MakeGroup("VortexCamera");
        cameras->fpsCamera = fps;
        cameras->timeVortex = vortex;
        // The hum is what the view test looks at for muting, and the twin is the vessel's body in
        // universe space, which the observer test places far from the origin.
        vessel->externalHum = vessel->gameObject()->AddComponent<vk::AudioSource>();
        twin = vk::GameObject::Create("VORNAKAstroBody")->AddComponent<VORNAKAstroBody>();
        vessel->VornakAstroBody = twin;
    }

    // Builds a rig with a camera and a listener but no orbit. SetComponents runs once both are on
    // the object, and the tests then reach them through the group's own fields.
    CameraComponentsGroup* MakeGroup(const char* name) {
        vk::GameObject* go = vk::GameObject::Create(name);
        go->AddComponent<vk::Camera>();
        go->AddComponent<vk::AudioListener>();
        auto* group = go->AddComponent<CameraComponentsGroup>();
        group->SetComponents();
        return group;
    }

    CameraManager* cameras = nullptr;
    CameraComponentsGroup *local = nullptr, *fps = nullptr, *vortex = nullptr;
    VORNAKAstroBody* twin = nullptr;
};

// Walks through the views in one world, so each row also checks that the rig of the row before was
// switched off. Exterior comes first and last to show that it recovers after the vortex.
TEST_F(CameraManagerTest, EachViewSwitchesItsRigsAndOnlyTheExteriorDrawsSpace) {
    struct Case {
        View view;
        bool space, vortexRig, onFoot;
    } cases[] = {{View::Exterior, true, false, false},
                 {View::Console, false, false, true},
                 {View::Interior, false, false, true},
                 {View::Time_Vortex, false, true, false},
                 {View::Exterior, true, false, false}};
    // Collects what the viewSwitched event reports; each pass compares the newest entry with the
    // view it has just asked for.
    std::vector<View> raised;
    cameras->viewSwitched.Subscribe([&](View v) { raised.push_back(v); });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        cameras->SetActiveCamera(c.view);
        EXPECT_EQ(cameras->ActiveCamera(), c.view);
        EXPECT_EQ(cameras->spaceCamera->enabled(), c.space);
        EXPECT_EQ(cameras->farSpaceCamera->enabled(), c.space);
        EXPECT_EQ(SkyboxCamera::Enabled(), c.space);
        EXPECT_EQ(local->GroupEnabled(), c.space);
        EXPECT_EQ(local->camera->enabled(), c.space);
        EXPECT_EQ(local->mouseOrbitImproved->enabled(), c.space);
        EXPECT_EQ(vortex->GroupEnabled(), c.vortexRig);
        EXPECT_EQ(fps->GroupEnabled(), c.onFoot);
        EXPECT_EQ(fps->audioListener->enabled(), c.onFoot);
        // Narrower than onFoot: the console view uses the same walking rig, yet the hum stays
        // audible there.
        EXPECT_EQ(vessel->externalHum->mute(), c.view == View::Interior);
        EXPECT_EQ(raised.back(), c.view);
    }
    // The exterior view allows what the display-rotation component says; away from it the screen keeps to
    // landscape.
    DisplayRotation* rotation = cameras->GetComponent<DisplayRotation>();
    ASSERT_TRUE(rotation);
    rotation->autorotateToPortrait = true;
    rotation->screenOrientation = vk::Orientation::LandscapeRight;
    // The exterior is already the active view after the last row, so this call must apply the
    // rotation settings again even though the view does not change.
    cameras->SetActiveCamera(View::Exterior);
    EXPECT_TRUE(vk::Screen::autorotate(vk::Orientation::Portrait));
    EXPECT_EQ(vk::Screen::orientation(), vk::Orientation::LandscapeRight);
    cameras->SetActiveCamera(View::Console);
    EXPECT_FALSE(vk::Screen::autorotate(vk::Orientation::Portrait));
    EXPECT_TRUE(vk::Screen::autorotate(vk::Orientation::LandscapeRight));
    // The fixed LandscapeRight of the exterior does not linger: the screen returns to automatic
    // rotation, limited by what is allowed.
    EXPECT_EQ(vk::Screen::orientation(), vk::Orientation::AutoRotation);
}

// Follows the flight panel's three parts and the visibility of the vessel's shell through a chain
// of view changes.
TEST_F(CameraManagerTest, TheFlightPanelAndTheShellFollowTheView) {
    vessel->camouflageCircuit = vessel->gameObject()->AddComponent<CamouflageCircuit>();
    auto* panel = vk::GameObject::Create("FlightUI")->AddComponent<FlightUI>();
    world_->RunFrame();
    struct Case {
        View view;
        bool sliders, buttons, topHud, shell;
    } cases[] = {
        {View::Interior, false, false, false, false},
        // The console view shows the sliders and buttons and leaves the top read-outs as they were.
        {View::Console, true, true, false, true},
        {View::Exterior, true, true, true, true},
        {View::Console, true, true, true, true},
        {View::Time_Vortex, true, true, true, true},
    };
    // The rows are one sequence and cannot be reordered. The console is visited twice: after the
    // interior the top read-outs are still off, and after the exterior they are still on, so the
    // same view expects false and then true.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        cameras->SetActiveCamera(c.view);
        EXPECT_EQ(panel->Sliders(), c.sliders);
        EXPECT_EQ(panel->BottomButtons(), c.buttons);
        EXPECT_EQ(panel->TopHUD(), c.topHud);
        EXPECT_EQ(vessel->camouflageCircuit->Visible(), c.shell);
    }
}

TEST_F(CameraManagerTest, TheVortexIsShownExactlyInItsViewAndLendsItsRig) {
    // Drops the rig that SetUp assigned, so the one found later can only have come from the tube.
    cameras->timeVortex.reset();
    vk::GameObject* go = vk::GameObject::Create("TimeVortex");
    // The object stays inactive until its camera group is assigned, so the component first becomes
    // active with the rig already in place.
    go->SetActive(false);
    auto* tube = go->AddComponent<TimeVortex>();
    tube->timeVortexCamera = MakeGroup("VortexRig");
    go->SetActive(true);
    // Starts in the vortex so that the rig is picked up at once, then returns to it from the
    // exterior to show that hiding the tube can be undone.
    for (View v : {View::Time_Vortex, View::Exterior, View::Time_Vortex, View::Interior, View::Console}) {
        SCOPED_TRACE(static_cast<int>(v));
        cameras->SetActiveCamera(v);
        EXPECT_EQ(tube->VortexEnabled(), v == View::Time_Vortex);
        // Checked in every view, so the manager must keep the borrowed rig after the vortex is
        // hidden, not only while it is drawn.
        EXPECT_EQ(cameras->timeVortex.get(), tube->timeVortexCamera.get());
        EXPECT_EQ(tube->timeVortexCamera->GroupEnabled(), v == View::Time_Vortex);
        EXPECT_EQ(local->GroupEnabled(), v == View::Exterior);
        EXPECT_EQ(fps->GroupEnabled(), v == View::Interior || v == View::Console);
    }
}

// With the player inside, the walking view draws space only while the doors are open. The checks
// run frames after each door change, since no view switch happens in between to apply it.
TEST_F(CameraManagerTest, FromTheWalkingViewSpaceShowsThroughOpenDoorsOnly) {
    ASSERT_TRUE(vessel->interior);
    auto* player = vk::GameObject::Create("VORNAKPlayer")->AddComponent<VORNAKPlayer>();
    player->SetInsideVORNAK(true);
    cameras->SetActiveCamera(View::Interior);
    world_->RunFrame();
    // The baseline with the doors still shut; without it the check after opening would prove
    // nothing.
    EXPECT_FALSE(cameras->spaceCamera->enabled());
    vessel->interior->SetDoors(true);
    world_->RunFrame();
    EXPECT_TRUE(cameras->spaceCamera->enabled());
    EXPECT_TRUE(cameras->farSpaceCamera->enabled());
    EXPECT_TRUE(SkyboxCamera::Enabled());
    // Closing while inside stops it; a player outside keeps whatever the cameras were doing.
    vessel->interior->SetDoors(false);
    // Opening is checked after a single frame, but closing is given a whole second of world time
    // before space must be gone.
    world_->RunFor(1);
    EXPECT_FALSE(cameras->spaceCamera->enabled());
    vessel->interior->SetDoors(true);
    world_->RunFrame();
    // The player steps out while the doors are open and space is drawn, so the closing that
    // follows has something to leave unchanged.
    player->SetInsideVORNAK(false);
    vessel->interior->SetDoors(false);
    world_->RunFor(1);
    EXPECT_TRUE(cameras->spaceCamera->enabled());
    // The rule belongs to the walking view alone.
    cameras->SetActiveCamera(View::Console);
    // Space was still drawn before the switch to the console, so this shows both that the switch
    // turned it off and that open doors do not bring it back, although the console shares the
    // walking rig.
    vessel->interior->SetDoors(true);
    world_->RunFrame();
    EXPECT_FALSE(cameras->spaceCamera->enabled());
}

// Render distance and fog are looked at right after each SetActiveCamera call, with no frame run:
// the switch itself applies them.
TEST_F(CameraManagerTest, RenderDistanceAndFogOfTheExteriorView) {
    // Without the setting the exterior camera sees 5000 m around the vessel and no scene fogs.
    cameras->SetActiveCamera(View::Exterior);
    EXPECT_FLOAT_EQ(local->camera->farClipPlane, 5000.0f);
    EXPECT_FALSE(vk::RenderSettings::fog());

    auto* world = vk::GameObject::Create("WorldInfo")->AddComponent<WorldInfo>();
    world->usesFog = true;
    world->startFogDistance = 100;
    vk::SettingsStore::SetFloat("LocalRenderDistance", 3000);
    // The fog ends at the nearer of its own distance and the render distance, and never below
    // zero: 8000 is cut to the 3000 m the camera sees, -1 becomes 0, and 1200 passes unchanged.
    struct Case {
        float fogDistance, fogEnd;
    } cases[] = {{8000, 3000}, {-1, 0}, {1200, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fogDistance);
        world->fogDistance = c.fogDistance;
        // The view is selected again for each row because the new fog distance has to be picked up
        // by a switch.
        cameras->SetActiveCamera(View::Exterior);
        EXPECT_FLOAT_EQ(local->camera->farClipPlane, 3000.0f);
        EXPECT_TRUE(vk::RenderSettings::fog());
        EXPECT_FLOAT_EQ(vk::RenderSettings::fogEndDistance(), c.fogEnd);
        // The start distance is passed on as it is, even in the row where the fog ends at 0.
        EXPECT_FLOAT_EQ(vk::RenderSettings::fogStartDistance(), 100.0f);
    }
    // Fog belongs to the exterior view alone, and to fogged scenes alone.
    cameras->SetActiveCamera(View::Interior);
    EXPECT_FALSE(vk::RenderSettings::fog());
    // Returning to the exterior with fog turned off in the scene separates the scene's condition
    // from the view's, which the interior check covered.
    world->usesFog = false;
    cameras->SetActiveCamera(View::Exterior);
    EXPECT_FALSE(vk::RenderSettings::fog());
    // Removes the stored render distance; the 5000 m check that opens this test depends on no such
    // setting being present.
    vk::SettingsStore::DeleteAll();
}

// Compares one camera offset in two spaces: in metres added to the twin's universe position, and
// multiplied by the scale in the rendered space.
TEST_F(CameraManagerTest, TheObserverStandsWhereTheExteriorCameraIsAndScaledSpaceSeesFromThere) {
    auto* universe = vk::GameObject::Create("Universe")->AddComponent<UniverseManager>();
    universe->scale = 1e-6;
    universe->keepAtOrigin = twin;
    // Coordinates this large need doubles: near 1e11 neighbouring floats lie 8192 m apart, while
    // doubles still resolve well under the millimetre tolerance used below.
    twin->SetPosition(Vec3d(1e11, 2e9, -3e10));
    cameras->SetActiveCamera(View::Exterior);
    local->camera->fieldOfView = 45;
    world_->RunFrames(3);

    MouseOrbitImproved* orbit = local->mouseOrbitImproved.get();
    const vk::Vector3 offset = local->transform()->position() - vessel->transform()->position();
    // The orbit's smoothed distance, not the one it is heading for, is what the camera must match
    // while it may still be easing.
    EXPECT_NEAR(offset.magnitude(), orbit->distanceSmooth, 1e-3);
    EXPECT_NEAR(Vec3d::Distance(cameras->astroBody->Position(), twin->Position() + Vec3d(offset)), 0, 1e-3);
    // At a scale of 1e-6 an offset of 100 m becomes 0.0001 units, added to wherever the twin is
    // drawn.
    const vk::Vector3 scaled = (Vec3d(offset) * universe->scale + Vec3d(twin->transform()->position())).ToVector3();
    EXPECT_NEAR(vk::Vector3::Distance(cameras->spaceCamera->transform()->position(), scaled), 0, 1e-6f);
    // Fields of view and directions follow the exterior rig.
    for (vk::Camera* c : {cameras->spaceCamera.get(), cameras->farSpaceCamera.get(), SkyboxCamera::Instance()->camera.get()})
        EXPECT_FLOAT_EQ(c->fieldOfView, 45);
    const vk::Quaternion view = local->transform()->rotation();
    // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
    // product above 0.99999 allows about half a degree between the two views.
    EXPECT_GT(std::fabs(vk::Quaternion::Dot(cameras->spaceCamera->transform()->rotation(), view)), 0.99999f);
    EXPECT_GT(std::fabs(vk::Quaternion::Dot(SkyboxCamera::CameraRotation(), view)), 0.99999f);
}

TEST_F(CameraManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysInCharge) {
    // Held by a Ref rather than a raw pointer, because the object is expected to disappear and the
    // Ref then tests false.
    const vk::Ref<vk::GameObject> second = vk::Templates::Instantiate(companion_templates::kSpaceCamera);
    // The duplicate is given one frame to be removed before the checks.
    world_->RunFrame();
    EXPECT_EQ(CameraManager::Instance(), cameras);
    EXPECT_FALSE(second);
    // The sky camera went with it; the first manager's own sky is the one that draws.
    ASSERT_TRUE(SkyboxCamera::Instance());
    cameras->SetActiveCamera(View::Exterior);
    EXPECT_TRUE(cameras->spaceCamera->enabled());
}

// The group keeps a flag of its own beside the enabled state of its members, and the two can
// disagree.
TEST(CameraComponentsGroup, TheFlagSwitchesEveryMemberAndEnableDisableLeaveIt) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    vk::GameObject* go = vk::GameObject::Create("Rig");
    go->AddComponent<vk::Camera>();
    go->AddComponent<vk::FlareLayer>();
    go->AddComponent<vk::AudioListener>();
    go->AddComponent<MouseOrbitImproved>();
    auto* group = go->AddComponent<CameraComponentsGroup>();
    group->SetComponents();
    // Assigned by hand, since this camera sits on another object than the group.
    group->secondCamera = vk::GameObject::Create("Second")->AddComponent<vk::Camera>();
    const std::vector<vk::Component*> members = {group->camera.get(), group->secondCamera.get(), group->flareLayer.get(),
                                                 group->audioListener.get(), group->mouseOrbitImproved.get()};
    group->SetGroupEnabled(false);
    for (vk::Component* m : members) EXPECT_FALSE(m->enabled());
    // Enable turns the members back on without touching the flag, so GroupEnabled still answers
    // false while every member is on.
    group->Enable();
    EXPECT_FALSE(group->GroupEnabled());
    for (vk::Component* m : members) EXPECT_TRUE(m->enabled());
    group->camera->fieldOfView = 38;
    // The main camera's field of view is the source: it is returned and copied to the second
    // camera.
    EXPECT_FLOAT_EQ(group->SyncFovs(), 38);
    EXPECT_FLOAT_EQ(group->secondCamera->fieldOfView, 38);
}

// Saves one set of colours, overwrites the scene's with others, and checks which of the saved ones
// each mode puts back.
TEST(CameraAmbientLight, FlatModeTakesTheSkyColourAloneTheOthersAllThree) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    auto* ambient = vk::GameObject::Create("Cam")->AddComponent<CameraAmbientLight>();
    const vk::Color sky(0.1f, 0.2f, 0.3f, 1), equator(0.4f, 0.5f, 0.6f, 1), ground(0.7f, 0.8f, 0.9f, 1);
    CameraAmbientLight::SetAmbientLightColors({sky, equator, ground});
    ambient->SaveAmbientLightColors();
    // Replaces all three colours with different ones, so the values checked below can only come
    // from the saved set.
    CameraAmbientLight::SetAmbientLightColors({ground, ground, sky});
    ambient->ambientLightMode = vk::AmbientMode::Trilight;
    ambient->SetSceneAmbientLight();
    EXPECT_EQ(vk::RenderSettings::ambientMode(), vk::AmbientMode::Trilight);
    EXPECT_EQ(vk::RenderSettings::ambientEquatorColor(), equator);
    EXPECT_EQ(vk::RenderSettings::ambientGroundColor(), ground);
    // Resets the scene again, because the three-colour mode has just restored the saved equator.
    CameraAmbientLight::SetAmbientLightColors({ground, ground, ground});
    ambient->ambientLightMode = vk::AmbientMode::Flat;
    ambient->SetSceneAmbientLight();
    EXPECT_EQ(vk::RenderSettings::ambientMode(), vk::AmbientMode::Flat);
    EXPECT_EQ(vk::RenderSettings::ambientSkyColor(), sky);
    // The equator keeps the overwritten value: the flat mode restores the sky and leaves this one
    // alone.
    EXPECT_EQ(vk::RenderSettings::ambientEquatorColor(), ground);
}

}  // namespace

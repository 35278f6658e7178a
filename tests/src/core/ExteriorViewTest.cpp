// Tests of the exterior view over the vessel: which cameras draw in each view and where the observer stands.
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/UniverseManager.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using View = CameraManager::GameCamera;

// Wires a camera manager by hand on top of the vessel fixture, then checks which cameras each view
// turns on and that the observer body follows the exterior camera. SetUp links the space camera,
// the two rigs and the vessel's twin, so a test only has to pick a view. The second test adds a
// universe, runs one frame and compares positions at two scales.
class ExteriorViewTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        vk::GameObject* managerObject = vk::GameObject::Create("SpaceCameraManager");
        cameras = managerObject->AddComponent<CameraManager>();
        observer = managerObject->AddComponent<AstroBody>();
        observer->astroKind = AstroKind::Camera;
        cameras->astroBody = observer;
        space = vk::GameObject::Create("SpaceCamera", managerObject->transform())->AddComponent<vk::Camera>();
        cameras->spaceCamera = space;

        vk::GameObject* rig = vk::GameObject::Create("LocalSpaceCameras");
        local = rig->AddComponent<vk::Camera>();
        auto* group = rig->AddComponent<CameraComponentsGroup>();
        group->camera = local;
        group->mouseOrbitImproved = orbit = rig->AddComponent<MouseOrbitImproved>();
        orbit->target = vessel->transform();
        cameras->localSpace = group;

        vk::GameObject* eyes = vk::GameObject::Create("FPSCamera");
        fps = eyes->AddComponent<vk::Camera>();
        auto* fpsGroup = eyes->AddComponent<CameraComponentsGroup>();
        fpsGroup->camera = fps;
        cameras->fpsCamera = fpsGroup;

        // The twin holds the vessel's place in the universe in doubles, while the vessel's own
        // transform stays in local floats. The observer's expected place below is the sum of the
        // two.
        twin = vk::GameObject::Create("VORNAKAstroBody")->AddComponent<VORNAKAstroBody>();
        vessel->VornakAstroBody = twin;
    }

    CameraManager* cameras = nullptr;
    AstroBody* observer = nullptr;
    vk::Camera* space = nullptr;
    vk::Camera* local = nullptr;
    vk::Camera* fps = nullptr;
    MouseOrbitImproved* orbit = nullptr;
    VORNAKAstroBody* twin = nullptr;
};

TEST_F(ExteriorViewTest, SpaceAndExteriorCamerasDrawOnlyInTheExteriorView) {
    // The cases share one manager and run in this order, so each row also proves that the cameras
    // of the view before it are switched off. Time_Vortex expects all three dark.
    struct Case {
        View view;
        bool exterior, onFoot;
    } cases[] = {{View::Exterior, true, false},
                 {View::Console, false, true},
                 {View::Interior, false, true},
                 {View::Time_Vortex, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        cameras->SetActiveCamera(c.view);
        EXPECT_EQ(cameras->ActiveCamera(), c.view);
        EXPECT_EQ(space->enabled(), c.exterior);
        EXPECT_EQ(local->enabled(), c.exterior);
        EXPECT_EQ(fps->enabled(), c.onFoot);
    }
    // Without the setting, the exterior camera sees 5000 m around the vessel.
    cameras->SetActiveCamera(View::Exterior);
    EXPECT_FLOAT_EQ(local->farClipPlane, 5000.0f);
}

TEST_F(ExteriorViewTest, TheObserverStandsWhereTheExteriorCameraIsAndScaledSpaceSeesFromThere) {
    auto* universe = vk::GameObject::Create("Universe")->AddComponent<UniverseManager>();
    universe->scale = 1e-6;
    universe->keepAtOrigin = twin;
    // Floats near 1e11 lie 8192 apart and would swallow the orbit offset; doubles there lie about
    // 0.000015 apart, well inside the tolerance of 0.001.
    twin->SetPosition(Vec3d(1e11, 2e9, -3e10));
    cameras->SetActiveCamera(View::Exterior);
    local->fieldOfView = 45;
    world_->RunFrame();

    const vk::Vector3 offset = local->transform()->position() - vessel->transform()->position();
    EXPECT_NEAR(offset.magnitude(), orbit->distance, 1e-3);
    const Vec3d expected = twin->Position() + Vec3d(offset);
    EXPECT_NEAR(Vec3d::Distance(observer->Position(), expected), 0, 1e-3);
    const vk::Vector3 scaled = (Vec3d(offset) * universe->scale + Vec3d(twin->transform()->position())).ToVector3();
    // At a scale of 1e-6 this tolerance equals one unit of local space.
    EXPECT_NEAR(vk::Vector3::Distance(space->transform()->position(), scaled), 0, 1e-6f);
    EXPECT_FLOAT_EQ(space->fieldOfView, 45);
}

}  // namespace

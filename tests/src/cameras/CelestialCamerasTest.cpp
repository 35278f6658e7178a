// The observer's cameras: the fly-to camera's arrival and hand-over, the celestial orbit's drag and zoom, and the
// free-fly camera's look limits.
#include <gtest/gtest.h>
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "src/cameras/CelestialCameraOrbit.h"
#include "src/cameras/ExtendedFlycam.h"
#include "src/cameras/FlyTarget.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// A camera body in a test universe with both controllers on one object: the fly-to brings it to a
// target, then the orbit takes over.
struct Observer {
    UniverseTestWorld u;
    AstroBody* body;
    FlyTarget* fly;
    CelestialCameraOrbit* orbit;

    Observer() {
        u.world.Service<vk::InputSystem>();
        u.universe->scale = 1e-6;
        vk::GameObject* go = vk::GameObject::Create("Observer");
        body = go->AddComponent<AstroBody>();
        body->astroKind = AstroKind::Camera;
        orbit = go->AddComponent<CelestialCameraOrbit>();
        // The orbit starts disabled, so finding it enabled later proves that the flight handed
        // over.
        orbit->SetEnabled(false);
        fly = go->AddComponent<FlyTarget>();
        fly->speed = 1e10f;
        fly->lookSpeed = 0.5f;
    }
    // Runs until the flight has handed over, at most a minute of frames.
    void FlyTo(AstroBody* target) {
        fly->SetTarget(target);
        // The step limit keeps a flight that never arrives from hanging the test, so callers must
        // still check Flying() afterwards.
        for (int i = 0; i < 3000 && fly->Flying(); ++i) u.Step();
    }
};

// With D = 1.2742e7 m the planet flight stops 1.9113e7 m short of the centre, on the side it came
// from. At a scale of 1e-6 the orbit then starts at 19.113 units and may close in to 7.6452.
TEST(FlyTarget, AFlightEndsBesideTheBodyOnItsOwnSideAndHandsOverToTheOrbit) {
    struct Case {
        const char* name;
        AstroKind kind;
        Vec3d start;
        double minDistance, distance;
    } cases[] = {
        // 1.5 D from the centre, seen at 1.5 D × scale, no closer than 0.6 D × scale.
        {"planet", AstroKind::Planet, {-4e10, 0, 0}, 1.2742e7 * 0.6 * 1e-6, 1.2742e7 * 1.5 * 1e-6},
        // Already within a kilometre of the arrival point: it snaps there after the turn.
        {"near", AstroKind::Planet, {1e11 - 1.2742e7 * 1.5 - 500, 0, 0}, 1.2742e7 * 0.6 * 1e-6, 1.2742e7 * 1.5 * 1e-6},
        {"ship", AstroKind::Spaceship, {-4e10, 0, 0}, 6.999999868639861e-7, 6.999999868639861e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new universe, so no target or orbit state carries over.
        Observer o;
        AstroBody* target = o.u.AddBody("Target", c.kind, {1e11, 0, 0}, 1.2742e7);
        o.body->SetPosition(c.start);
        o.FlyTo(target);
        ASSERT_FALSE(o.fly->Flying());
        // Only the planets' arrival point is compared; for the ship the test checks the hand-over
        // and the fixed orbit distance.
        if (c.kind != AstroKind::Spaceship) {
            EXPECT_NEAR(Vec3d::Distance(o.body->Position(), Vec3d(1e11 - 1.2742e7 * 1.5, 0, 0)), 0, 1e-3);
        }
        EXPECT_EQ(o.u.universe->keepAtOrigin.get(), target);
        EXPECT_TRUE(o.orbit->enabled());
        EXPECT_EQ(o.orbit->targetAstroBody.get(), target);
        // The tolerance is relative, because the expected distances run from under a millionth of
        // a unit to about 19.
        EXPECT_NEAR(o.orbit->distanceMin, c.minDistance, c.minDistance * 1e-6);
        EXPECT_NEAR(o.orbit->GetDistance(), c.distance, c.distance * 1e-6);
        EXPECT_EQ(o.fly->lastTarget.get(), target);
        // The current target is cleared on arrival, while lastTarget still remembers it.
        EXPECT_FALSE(o.fly->target);
    }
}

// In flight the universe is kept centred on the camera's body; the arrival test above expects the
// target there instead.
TEST(FlyTarget, DuringTheFlightTheCameraHoldsTheRenderedSpaces) {
    Observer o;
    AstroBody* target = o.u.AddBody("Target", AstroKind::Planet, {1e11, 0, 0}, 1e7);
    o.fly->SetTarget(target);
    o.u.Step();
    EXPECT_EQ(o.u.universe->keepAtOrigin.get(), o.body);
    EXPECT_FALSE(o.orbit->enabled());
    // A flight without a target ends at once.
    o.fly->SetTarget(nullptr);
    o.u.Step();
    EXPECT_FALSE(o.fly->Flying());
}

TEST(CelestialCameraOrbit, UpsideDownADragTurnsTheSameWayOnScreen) {
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown);
        Observer o;
        AstroBody* planet = o.u.AddBody("Planet", AstroKind::Planet, {0, 0, 0}, 1e7);
        o.u.universe->keepAtOrigin = planet;
        o.orbit->SetTarget(planet);
        o.orbit->SetDistance(50);
        // The current and the eased distance are both set to 50, so no zoom mixes into the
        // movement measured below.
        o.orbit->lerpDistance = 50;
        if (upsideDown) o.orbit->transform()->SetRotation(vk::Quaternion::Euler(0, 0, 180));
        o.u.Step();
        const vk::Vector3 before = o.orbit->transform()->position();
        // Sets the drag speed directly in place of mouse input.
        o.orbit->velocityX = 10;
        o.u.Step();
        // Seen from the camera, the planet's centre moved the same way in both cases.
        const vk::Vector3 moved = o.orbit->transform()->position() - before;
        // Measured along the camera's own right, which points the opposite way in the world when
        // rolled by 180 degrees. A negative result in both cases therefore means opposite world
        // movement and the same movement on screen.
        const float sideways = vk::Vector3::Dot(moved, o.orbit->transform()->right());
        EXPECT_LT(sideways, 0);
    }
}

TEST(CelestialCameraOrbit, WheelZoomNearAPlanetIsAHundredTimesThatNearAStar) {
    double change[2] = {};
    const AstroKind kinds[2] = {AstroKind::Star, AstroKind::Planet};
    for (int k = 0; k < 2; ++k) {
        Observer o;
        AstroBody* body = o.u.AddBody("Body", kinds[k], {0, 0, 0}, 1e7);
        o.orbit->SetTarget(body);
        // A wide upper limit keeps the clamp from cutting the zoom step and spoiling the ratio.
        o.orbit->distanceMax = 1e9;
        o.orbit->wheelSensibility = 1e-4;
        o.orbit->SetDistance(1000);
        o.u.Step();
        vk::Input::Scripted().Scroll(-1);
        o.u.Step();
        // Reads the distance the wheel asks for, as a difference from the starting 1000.
        change[k] = o.orbit->lerpDistance - 1000;
    }
    EXPECT_LT(change[0], 0);
    // The first change is negative, so a ratio of +100 also proves that both zoom in the same
    // direction.
    EXPECT_NEAR(change[1] / change[0], 100, 1e-6);
}

TEST(ExtendedFlycam, LookingNeverTiltsBeyondStraightUpOrDown) {
    vk::World world(std::make_unique<vk::VirtualClock>(1.0 / 60));
    world.Service<vk::InputSystem>();
    auto* cam = vk::GameObject::Create("Free")->AddComponent<ExtendedFlycam>();
    vk::Input::SetCursorLockState(vk::CursorLockMode::Locked);
    // Keeps pushing the same way for 30 frames, so the angle must stop at the limit rather than
    // just pass through it.
    for (int i = 0; i < 30; ++i) {
        vk::Input::Scripted().MouseMotion({0, 400});
        world.RunFrame();
    }
    EXPECT_FLOAT_EQ(cam->rotationY, 90);
    // Twice as many frames as before, since the way from 90 to -90 is twice that from level to the
    // limit.
    for (int i = 0; i < 60; ++i) {
        vk::Input::Scripted().MouseMotion({0, -400});
        world.RunFrame();
    }
    EXPECT_FLOAT_EQ(cam->rotationY, -90);
    vk::Input::SetCursorLockState(vk::CursorLockMode::None);
}

}  // namespace

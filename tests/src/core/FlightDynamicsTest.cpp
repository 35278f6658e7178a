// The vessel's physics step: thrust and its energy, super-cruise, the regime without a universe, temperature,
// drag and running dry, each on a powered-up vessel near one body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/universe/UniverseManager.h"
#include "tests/src/core/VesselFixture.h"

namespace {

// Sets up a started vessel whose twin hangs 400 km over an Earth-sized planet, then calls the
// vessel's FixedUpdate by hand, so that a test can measure exactly one physics step. The vessel
// computes thrust, gravity, drag, temperature and energy use; the twin carries the resulting
// velocity. Tests therefore set the twin's position or speed first, step the vessel, and read
// both. Powered flight has to be entered through Fly before the step.
class FlightTest : public VesselTest {
protected:
    static constexpr double kEarthDiameter = 12742000;
    static constexpr double kEarthMass = 5.972e24;

    void SetUp() override {
        VesselTest::SetUp();
        // A failed ASSERT inside a called function leaves only that function, so SetUp has to look
        // for the failure itself before it builds on the result.
        if (HasFatalFailure()) return;
        StartVessel(NewRecord());
        if (HasFatalFailure()) return;
        vk::BuildScope scope;
        universe = vk::GameObject::Create("UniverseManager")->AddComponent<UniverseManager>();
        planet = vk::GameObject::Create("Earth")->AddComponent<AstroBody>();
        planet->astroKind = AstroKind::Planet;
        planet->mass = kEarthMass;
        planet->diameter = kEarthDiameter;
        planet->temperature = 288;
        twin = vk::GameObject::Create("VORNAKAstroBody")->AddComponent<VORNAKAstroBody>();
        twin->astroKind = AstroKind::Spaceship;
        twin->SetPosition(Vec3d(0, kEarthDiameter / 2 + 400000, 0));
        universe->bodies = {vk::Ref<AstroBody>(planet), vk::Ref<AstroBody>(twin)};
        vessel->VornakAstroBody = twin;
        vessel->SetConstrainPosition(true);
    }

    // Releases the brake to its flight level and sets the throttle before asking whether the
    // vessel is in powered flight.
    void Fly(float throttle, Vec3d direction) {
        vessel->SetHandbrake(BrakeLevel::Flight);
        vessel->SetSpaceThrottle(throttle);
        vessel->thrustDirection = direction;
        ASSERT_TRUE(vessel->FlyMode());
    }

    UniverseManager* universe = nullptr;
    AstroBody* planet = nullptr;
    VORNAKAstroBody* twin = nullptr;
};

TEST_F(FlightTest, HalfThrottleThrustHoldsAgainstGravityAndCostsItsMagnitude) {
    Fly(0.5f, Vec3d(1, 0, 0));
    const double before = mainStore->GetAmount();
    vessel->FixedUpdate();
    // Half throttle gives 500000 along the direction, and subtracting gravity adds the lift that
    // cancels it. The energy is charged on the length of this sum, lift included.
    const Vec3d expected = Vec3d(1, 0, 0) * 500000.0 - vessel->gravity;
    // At 6771 km from the centre, G·m/r² is about 8.69.
    EXPECT_GT(vessel->gravity.magnitude(), 8.0);
    EXPECT_DOUBLE_EQ(vessel->thrust.x, expected.x);
    EXPECT_DOUBLE_EQ(vessel->thrust.y, expected.y);
    EXPECT_DOUBLE_EQ(mainStore->GetAmount(), before - expected.magnitude() * vessel->pelluxConsumption);
    // The twin carries the thrust (gravity is cancelled, so only the thrust is left) one step on.
    EXPECT_NEAR(twin->Velocity().x, 500000.0 * vk::Time::fixedDeltaTime(), 1e-6);
}

TEST_F(FlightTest, SuperCruiseCostsAQuarter) {
    struct Case {
        double speedInC;
        double share;
    };
    // The two speeds lie on either side of the switch to super-cruise. A share below 1 also serves
    // as the expected mode flag.
    for (const Case& c : {Case{0.4, 1.0}, Case{0.6, 0.25}}) {
        Fly(0.5f, Vec3d(0, 0, 1));
        twin->SetVelocity(Vec3d(c.speedInC * AstroBody::c, 0, 0));
        const double before = mainStore->GetAmount();
        vessel->FixedUpdate();
        // Thrust is read after the step, so the expected cost rests on what that step applied.
        const double cost = vessel->thrust.magnitude() * vessel->pelluxConsumption * c.share;
        EXPECT_NEAR(before - mainStore->GetAmount(), cost, 1e-9) << c.speedInC;
        EXPECT_EQ(vessel->SuperCruiseMode(), c.share < 1) << c.speedInC;
    }
}

TEST_F(FlightTest, WithoutUniverseOrWorldSettingsTheLastValuesStay) {
    // This step fills in the values that must survive once the universe is gone.
    vessel->FixedUpdate();
    const Vec3d gravity = vessel->gravity;
    const float pressure = vessel->atmPressure, altitude = vessel->altitude;
    vk::Destroy(universe->gameObject());
    world_->RunFrames(1);
    ASSERT_EQ(UniverseManager::Instance(), nullptr);
    // Moving the vessel would show up if altitude were taken from its transform instead.
    vessel->transform()->SetPosition({0, 1234, 0});
    vessel->FixedUpdate();
    EXPECT_EQ(vessel->gravity.y, gravity.y);
    EXPECT_EQ(vessel->atmPressure, pressure);
    EXPECT_EQ(vessel->altitude, altitude);
    EXPECT_GT(altitude, 399000);
}

TEST_F(FlightTest, TemperatureFallsAtOnceRisesSmoothlyAndStaysAboveSpace) {
    // A dense atmosphere (over 10000 bar at the vessel) sets the target from the body's own temperature.
    planet->atmosphericPressure = 5e10f;
    twin->SetPosition(Vec3d(0, kEarthDiameter / 2 + 10, 0));
    vessel->temperature = 500;
    vessel->FixedUpdate();
    ASSERT_GT(vessel->environmentInfo->atmosPressure, 10000);
    // At 10 m the lapse is 0.065, so the target is 287.935.
    const double lapse = 0.0065 * vessel->altitude;
    EXPECT_DOUBLE_EQ(vessel->temperature, 288 - lapse);  // a lower target at once
    planet->temperature = 388;
    vessel->FixedUpdate();
    const double rising = vessel->temperature;
    // The target rose by 100, and one step closes that gap by the fraction of a second it lasts.
    EXPECT_NEAR(rising, 288 - lapse + 100 * vk::Time::fixedDeltaTime(), 1e-6);  // a higher one step by step
    planet->temperature = -500;
    vessel->FixedUpdate();
    // The floor is a float widened to double, so an exact comparison needs the same widening; a
    // plain 2.7 would differ.
    EXPECT_EQ(vessel->temperature, double(2.7f));
}

TEST_F(FlightTest, DragNeverExceedsTheSpeedItBrakes) {
    planet->atmosphericPressure = 5e10f;
    twin->SetPosition(Vec3d(0, kEarthDiameter / 2 + 10, 0));
    twin->SetVelocity(Vec3d(300, 0, 0));
    // The first step measures the speed that the next one's drag is held to.
    vessel->FixedUpdate();
    for (int step = 0; step < 3; ++step) {
        // Read before the step, because FixedUpdate measures the speed anew.
        const double limit = vessel->relativeSpeed;
        ASSERT_GT(limit, 0);
        vessel->FixedUpdate();
        EXPECT_GT(vessel->dragForce.magnitude(), 0);
        // The tiny factor only allows for rounding.
        EXPECT_LE(vessel->dragForce.magnitude(), limit * (1 + 1e-12));
        EXPECT_LT(vessel->dragForce.x, 0);
        EXPECT_GT(twin->Velocity().x, 0);
    }
}

TEST_F(FlightTest, RunningDryEndsPoweredFlightWithTheWarning) {
    // One unit cannot pay for a step at half throttle. The step must refuse and leave the store
    // untouched, not drain it to zero.
    mainStore->SetEnergy(1);
    Fly(0.5f, Vec3d(1, 0, 0));
    const Vec3d velocity = twin->Velocity();
    vessel->FixedUpdate();
    EXPECT_FALSE(vessel->FlyMode());
    EXPECT_EQ(mainStore->GetAmount(), 1);
    EXPECT_NEAR(twin->Velocity().x, velocity.x, 1e-9);  // no thrust was applied
    EXPECT_TRUE(effects->isPlaying());
}

}  // namespace

// The globe-coordinates probe: the latitude and longitude convention, and pinning back to a tracked place.
#include <gtest/gtest.h>

#include <cmath>

#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/navigation/DestinationTerminal.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/EarthRotation.h"
#include "src/universe/GlobeCoordinates.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Builds a world with one star, one planet, a twin held at the origin, a vessel with its terminal,
// and a probe, then tests the probe's conversion both ways. Track turns the twin's place into
// latitude, longitude and altitude; FixLocation turns a stored place back into a position and
// velocity for the twin. Tests that expect a place from Track call PlaceTwin first, because it
// sets the positions, node transforms and environment together. The planet's data links the two
// directions, since a Location carries the data and the probe must find the body from it.
struct GlobeFixture {
    UniverseTestWorld u;
    StarData* star = AstroCatalogue::Create<StarData>("Globe Star");
    AstroBodyData* planetData = AstroCatalogue::Create<AstroBodyData>("Globe Planet");
    AstroBody* planet;
    VORNAKAstroBody* twin;
    VORNAK* vessel;
    GlobeCoordinates* probe;

    GlobeFixture() {
        star->astroKind = AstroKind::Star;
        planetData->astroKind = AstroKind::Planet;
        planetData->parentStar = star;
        star->childs = {planetData};
        auto* saves = vk::GameObject::Create("Saves")->AddComponent<SaveManager>();
        saves->starsList = {star};
        saves->defaultPlanet = planetData;

        twin = u.AddBody<VORNAKAstroBody>("Twin", AstroKind::Spaceship, {0, 0, 0});
        u.universe->keepAtOrigin = twin;
        // The diameter of 12742000 gives the radius of 6371000 that the tests add altitudes to.
        // The planet lies off the origin on all three axes, so mixing up absolute and
        // planet-relative positions would show in the results.
        planet = u.AddBody("Planet", AstroKind::Planet, {3e10, -2e9, 5e9}, 12742000, 5.972e24);
        planet->astroBodyData = planetData;
        vk::GameObject* ship = vk::GameObject::Create("Vessel");
        ship->AddComponent<DestinationTerminal>();
        vessel = ship->AddComponent<VORNAK>();
        vessel->VornakAstroBody = twin;

        vk::GameObject* probeNode = vk::GameObject::Create("Globe Coordinates");
        // Both child nodes exist before the probe component is added, so they are already in place
        // when it starts.
        vk::GameObject* axis = vk::GameObject::Create("Axis", probeNode->transform());
        vk::GameObject::Create("Point", axis->transform());
        probe = probeNode->AddComponent<GlobeCoordinates>();
    }

    // Puts the twin in universe space and both nodes where the scaled space would show them.
    void PlaceTwin(const Vec3d& offsetFromPlanet) {
        twin->SetPosition(planet->Position() + offsetFromPlanet);
        const double scale = u.universe->scale;
        twin->transform()->SetPosition(vk::Vector3::zero());
        // The subtraction is done in double and only the scaled difference is narrowed. Near 3e10
        // a float steps by 2048, which would swamp the twin's offset if each position were
        // narrowed first.
        planet->transform()->SetPosition(((planet->Position() - twin->Position()) * scale).ToVector3());
        // Taken last, so that the environment describes the twin's new position rather than the
        // one before the move.
        vessel->environmentInfo = u.universe->GetEnvironmentInfo(twin);
    }
};

TEST(GlobeCoordinates, AxesOfTheProbe) {
    GlobeFixture f;
    const double r = 6371000 + 400000;
    // The poles lie on Y and the zero meridian on +Z. Longitude grows toward -X, so +X is -90 and
    // -X is 90. The last case leans 30 degrees from +Z toward +Y and must read as latitude 30.
    struct Case { Vec3d direction; double latitude, longitude; } cases[] = {
        {{0, 1, 0}, 90, 0}, {{1, 0, 0}, 0, -90}, {{-1, 0, 0}, 0, 90}, {{0, 0, 1}, 0, 0}, {{0, -1, 0}, -90, 0},
        {{0, std::sin(30 * 3.14159265358979 / 180), std::cos(30 * 3.14159265358979 / 180)}, 30, 0}};
    for (const Case& c : cases) {
        f.PlaceTwin(c.direction * r);
        auto place = f.probe->Track();
        ASSERT_TRUE(place.has_value());
        EXPECT_NEAR(f.probe->latitude, c.latitude, 1e-3) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        // At a pole x and z are both zero, so longitude has no meaning there and is left
        // unchecked.
        if (std::fabs(c.latitude) < 89) {
            EXPECT_NEAR(f.probe->longitude, c.longitude, 1e-3);
        }
        EXPECT_NEAR(f.probe->altitude, r - 6371000, 1e-3);
        EXPECT_EQ(place->name, "Globe Planet");
        EXPECT_EQ(place->starName, "Globe Star");
        EXPECT_EQ(place->sceneName, "Space");
        EXPECT_EQ(f.probe->Parent(), f.planet);
        // The terminal hears of it.
        EXPECT_EQ(f.vessel->destionationTerminal->GetPresent().location.position, Vec3d(f.probe->latitude, f.probe->longitude, f.probe->altitude));
    }
}

TEST(GlobeCoordinates, TrackThenFixReturnsToTheSamePlace) {
    GlobeFixture f;
    f.u.universe->gameDate = vk::DateTime(2021, 7, 9, 15, 30, 0);
    const Vec3d offset = Vec3d(0.3, 0.5, -0.8).normalized() * (6371000 + 400000);
    f.PlaceTwin(offset);
    f.probe->SetParent(f.planet);
    // This needs the parent and the game date set beforehand, as the spin is the parent's at that
    // date. Track and FixLocation then work in the same turned frame.
    f.probe->FixedUpdate();  // the probe takes the planet's spin
    auto place = f.probe->Track();
    ASSERT_TRUE(place.has_value());
    const Vec3d where = f.twin->Position();

    // Takes the twin some 3e10 away from the planet, so ending near the recorded point can only
    // come from FixLocation.
    f.twin->SetPosition({0, 0, 0});
    f.probe->FixLocation(&*place);
    EXPECT_LT(Vec3d::Distance(f.twin->Position(), where), 5.0) << "within single-precision direction error";
    // The twin also takes over the planet's velocity, so it does not drift off the place it was
    // put at.
    EXPECT_EQ(f.twin->Velocity(), f.planet->Velocity());
}

TEST(GlobeCoordinates, AltitudeZeroIsOnTheSurfaceAndTheBodyIsLookedUp) {
    GlobeFixture f;
    // Latitude 12.5, longitude -40 and altitude 0. No parent has been set, so the planet can only
    // be found through planetData.
    Location place(f.planetData, 12.5, -40, 0, 0, 0, 0, "Space");
    EXPECT_FALSE(f.probe->Parent());
    f.probe->FixLocation(&place);
    EXPECT_EQ(f.probe->Parent(), f.planet);
    // The direction is a single-precision unit vector: its length is 1 to about 1e-7.
    EXPECT_NEAR(Vec3d::Distance(f.twin->Position(), f.planet->Position()), 12742000 / 2.0, 1.0);
    f.probe->FixLocation(nullptr);  // nothing happens
    // The null call leaves the location stored by the earlier call untouched.
    EXPECT_EQ(f.probe->fixedLocation->position, Vec3d(12.5, -40, 0));
}

TEST(GlobeCoordinates, NoEnvironmentNoPlace) {
    GlobeFixture f;
    f.vessel->environmentInfo.reset();
    EXPECT_FALSE(f.probe->Track().has_value());
}

TEST(GlobeCoordinates, GenerationDetachesTheProbe) {
    GlobeFixture f;
    f.probe->SetParent(f.planet);
    // SetParent moves the probe's node under the planet's, so generation has two links to undo:
    // the body reference and the transform parent.
    EXPECT_EQ(f.probe->transform()->parent(), f.planet->transform());
    f.u.universe->GenerateSolarSystem(f.star);
    EXPECT_FALSE(f.probe->Parent());
    EXPECT_EQ(f.probe->transform()->parent(), nullptr);
}

TEST(GlobeCoordinates, LongitudesNearTheHalfTurnWrapIntoIt) {
    GlobeFixture f;
    constexpr double kRad = 3.14159265358979 / 180;
    const double r = 6371000 + 400000;
    // Two values lie 0.3 degrees either side of the half turn and one only a thousandth short of
    // it. 135 has x and z both negative, where a formula using the sine alone would answer 45.
    for (double longitude : {179.7, -179.7, 180.0 - 1e-3, 135.0}) {
        SCOPED_TRACE(longitude);
        const double latitude = 20;
        const Vec3d direction(-std::sin(longitude * kRad) * std::cos(latitude * kRad), std::sin(latitude * kRad),
                              std::cos(longitude * kRad) * std::cos(latitude * kRad));
        f.PlaceTwin(direction * r);
        ASSERT_TRUE(f.probe->Track().has_value());
        EXPECT_NEAR(f.probe->longitude, longitude, 1e-3);
        EXPECT_NEAR(f.probe->latitude, latitude, 1e-3);
        EXPECT_LE(f.probe->longitude, 180.0);
        EXPECT_GE(f.probe->longitude, -180.0);
    }
}

TEST(GlobeCoordinates, TheProbeKeepsItsScaleAndFollowsTheSpin) {
    GlobeFixture f;
    vk::GameObject* scaled = vk::GameObject::Create("Planet Scaled");
    // The scale sits on a separate scaled-space object, so finding 4 on the probe shows that it
    // was copied from there.
    scaled->transform()->SetLocalScale({4, 4, 4});
    f.planet->scaledSpaceBody = scaled;
    f.planet->angularVelocity = 7.292115e-5;
    f.PlaceTwin(Vec3d(0, 0, 1) * 6771000);
    // Track also makes the planet the probe's parent, which the following step relies on.
    ASSERT_TRUE(f.probe->Track().has_value());
    f.u.Step();
    EXPECT_EQ(f.probe->transform()->localScale(), vk::Vector3(4, 4, 4));
    // A second track under the same body keeps the scale the physics step gave it.
    ASSERT_TRUE(f.probe->Track().has_value());
    EXPECT_EQ(f.probe->transform()->localScale(), vk::Vector3(4, 4, 4));

    const vk::Quaternion before = f.planet->GetRotationQuaternion();
    EXPECT_LT(vk::Quaternion::Angle(f.probe->transform()->localRotation(), before), 1e-3f);
    f.u.universe->gameDate = f.u.universe->gameDate.AddHours(3);
    const vk::Quaternion after = f.planet->GetRotationQuaternion();
    // Guards the last check: if the planet had not turned, a probe stuck at its old rotation would
    // pass too. Three hours at 7.292115e-5 radians per second come to about 45 degrees, well over
    // the limit of 10.
    ASSERT_GT(vk::Quaternion::Angle(before, after), 10.0f);
    f.u.Step();
    EXPECT_LT(vk::Quaternion::Angle(f.probe->transform()->localRotation(), after), 1e-3f);
}

}  // namespace

namespace {

TEST(EarthRotation, TurnsWithTheTimeOfDayLessAnHour) {
    UniverseTestWorld u;
    vk::GameObject* ship = vk::GameObject::Create("Vessel");
    auto* terminal = ship->AddComponent<DestinationTerminal>();
    ship->AddComponent<VORNAK>();
    SpaceTimeLocation present;
    present.SetDateTime(vk::DateTime(2022, 6, 1, 12, 0, 0, vk::DateTimeKind::Utc));
    terminal->SetPresent(present);
    auto* globe = vk::GameObject::Create("Globe")->AddComponent<EarthRotation>();
    globe->offset = 30;
    // The tilt about X is set beforehand to show that Update changes only the turn about Y.
    globe->transform()->SetLocalEulerAngles({10, 0, 0});
    globe->Update();
    EXPECT_DOUBLE_EQ(globe->totalHours, 11.0);
    // The offset plus 1, less the hourly rate times the hours: 31 - 165.45 gives about -134.45
    // degrees.
    const float expected = static_cast<float>(30 + 1 - 15.041080474853516 * 11);
    const vk::Quaternion want = vk::Quaternion::Euler(10, expected, 0);
    // Comparing rotations rather than Euler angles avoids a false failure when -134.45 is reported
    // as 225.55.
    EXPECT_LT(vk::Quaternion::Angle(globe->transform()->localRotation(), want), 0.01f);
}

}  // namespace

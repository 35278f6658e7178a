// The travel tests' world: the vessel over the catalogue's star system, with a universe, a globe-coordinates
// probe, the twin and a shell.
#pragma once
#include <cmath>
#include "engine/math/Mathf.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/customisation/ExteriorShell.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"
#include "tests/src/core/VesselFixture.h"

// The vessel's fixture plus the catalogue's star system, a universe and a globe-coordinates probe in the
// current scene, the twin and a shell.
class TravelFixture : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        ASSERT_FALSE(AstroCatalogue::stars().empty());
        saves->starsList = AstroCatalogue::stars();
        saves->defaultPlanet = AstroCatalogue::FindWorldByNameInStarDataChilds("Earth", saves->starsList.front());
        ASSERT_NE(saves->defaultPlanet, nullptr);

        universe = vk::GameObject::Create("UniverseManager")->AddComponent<UniverseManager>();
        universe->scale = 1e-6;
        vk::GameObject* probeObject = vk::GameObject::Create("GlobeCoordinates");
        vk::GameObject* axis = vk::GameObject::Create("PointAxis", probeObject->transform());
        vk::GameObject::Create("Point", axis->transform());
        probe = probeObject->AddComponent<GlobeCoordinates>();

        twin = vk::GameObject::Create("VORNAKAstroBody")->AddComponent<VORNAKAstroBody>();
        twin->astroKind = AstroKind::Spaceship;
        twin->vornak = vessel;
        vessel->VornakAstroBody = twin;
        shell = vessel->gameObject()->AddComponent<ExteriorShell>();
        vessel->activeShell = shell;
    }

    SpaceTimeLocation Place(const std::string& scene, double latitude, double longitude, double altitude) const {
        return SpaceTimeLocation(saves->defaultPlanet, latitude, longitude, altitude, 0, 0, 0, scene);
    }

    // Latitude, longitude and altitude of the twin over the Earth, measured in the probe's spinning frame.
    Vec3d Measured() const {
        AstroBody* planet = universe->FindAstroBody(saves->defaultPlanet);
        if (!planet) return Vec3d(NAN, NAN, NAN);
        const Vec3d offset = twin->Position() - planet->Position();
        const vk::Vector3 d = probe->transform()->InverseTransformDirection(offset.normalized().ToVector3());
        const double latitude = std::asin(static_cast<double>(d.y)) * 180.0 / M_PI;
        const double longitude = -std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) * 180.0 / M_PI;
        return Vec3d(latitude, longitude, offset.magnitude() - planet->diameter * 0.5);
    }

    void ExpectHeldAt(double latitude, double longitude, double altitude) const {
        const Vec3d m = Measured();
        EXPECT_NEAR(m.x, latitude, 0.01);
        EXPECT_NEAR(m.y, longitude, 0.01);
        EXPECT_NEAR(m.z, altitude, 1000.0);
    }

    UniverseManager* universe = nullptr;
    GlobeCoordinates* probe = nullptr;
    VORNAKAstroBody* twin = nullptr;
    ExteriorShell* shell = nullptr;
};


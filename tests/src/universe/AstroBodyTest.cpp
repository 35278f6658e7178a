// Celestial bodies: the spin rule, model loading by the camera's distance and the NaN rule of Position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Templates.h"
#include "engine/math/Quaternion.h"
#include "src/cameras/CameraManager.h"
#include "tests/src/universe/UniverseTestWorld.h"

namespace {

// Angle in degrees between two orientations. Different Euler triples can describe the same
// orientation, so the tests compare quaternions and not the triples.
float AngleBetween(const vk::Quaternion& a, const vk::Quaternion& b) { return vk::Quaternion::Angle(a, b); }

// Speeds of 0.5 and 10 must give equal rotations at each date, so the size of angularVelocity
// plays no part in the angle.
TEST(AstroBody, SpinDependsOnTheDateOnly) {
    UniverseTestWorld u;
    auto* slow = u.AddBody("Slow", AstroKind::Planet, {0, 0, 0});
    auto* fast = u.AddBody("Fast", AstroKind::Planet, {0, 0, 0});
    slow->angularVelocity = 0.5;
    fast->angularVelocity = 10;
    slow->inclination = fast->inclination = 23.44f;
    for (int64_t seconds : {0LL, 1234567LL, 987654321LL}) {
        // The date is set directly and no frame runs in between, so GetRotation has to work from
        // the date and can't rely on turns added up frame by frame.
        u.universe->gameDate = vk::DateTime(2001, 3, 4).AddSeconds(static_cast<double>(seconds));
        EXPECT_EQ(slow->GetRotation(), fast->GetRotation());
    }
}

TEST(AstroBody, HalfATurnAtTheUnixEpochAndPeriodicInOneSiderealDay) {
    UniverseTestWorld u;
    auto* body = u.AddBody("Body", AstroKind::Planet, {0, 0, 0});
    // Without a tilt the expected orientation at the epoch is a plain half turn about the y axis.
    body->inclination = 0;
    u.universe->gameDate = vk::DateTime(1970, 1, 1);
    const vk::Quaternion atEpoch = vk::Quaternion::Euler(body->GetRotation());
    EXPECT_LT(AngleBetween(atEpoch, vk::Quaternion::Euler(0, 180, 0)), 0.01f);
    u.universe->gameDate = vk::DateTime(1970, 1, 1).AddSeconds(86164.0905);
    EXPECT_LT(AngleBetween(vk::Quaternion::Euler(body->GetRotation()), atEpoch), 0.01f);
    u.universe->gameDate = vk::DateTime(1970, 1, 1).AddSeconds(86164.0905 / 4);
    // A quarter of the period, about 21541 s, gives a quarter turn. Angle has no sign, so this
    // holds for a spin in either direction.
    EXPECT_NEAR(AngleBetween(vk::Quaternion::Euler(body->GetRotation()), atEpoch), 90.0f, 0.01f);
    // Dates before 1970 keep the sign of the dividend and still land on the same turn.
    u.universe->gameDate = vk::DateTime(1970, 1, 1).AddSeconds(-3 * 86164.0905);
    EXPECT_LT(AngleBetween(vk::Quaternion::Euler(body->GetRotation()), atEpoch), 0.05f);
}

// angularVelocity works as a switch: 1 and -1 both turn the model, 0 leaves it alone, and a
// spaceship isn't turned even with a speed of 1.
TEST(AstroBody, SetRotationSpinsOnlySpinningBodies) {
    UniverseTestWorld u;
    u.universe->gameDate = vk::DateTime(2020, 6, 1, 3, 0, 0);
    struct Case { double angularVelocity; AstroKind kind; bool turns; } cases[] = {
        {1.0, AstroKind::Planet, true}, {-1.0, AstroKind::Planet, true}, {0.0, AstroKind::Planet, false},
        {1.0, AstroKind::Spaceship, false}};
    for (const Case& c : cases) {
        auto* body = u.AddBody("Body", c.kind, {0, 0, 0});
        body->angularVelocity = c.angularVelocity;
        vk::GameObject* model = vk::GameObject::Create("Model", body->transform());
        // An uneven starting orientation makes an untouched model easy to tell from one that was
        // turned or reset to identity.
        const vk::Quaternion before = vk::Quaternion::Euler(10, 20, 30);
        model->transform()->SetLocalRotation(before);
        body->scaledSpaceBody = model;
        body->SetRotation();
        if (c.turns) {
            EXPECT_LT(AngleBetween(model->transform()->localRotation(), vk::Quaternion::Euler(body->GetRotation())), 0.01f);
        } else {
            // The comparison is exact because a body that doesn't spin must not have its model's
            // rotation written at all.
            EXPECT_EQ(model->transform()->localRotation(), before) << c.angularVelocity;
        }
    }
}

TEST(AstroBody, NaNPositionReadsAsAMillionAndIsKept) {
    UniverseTestWorld u;
    // The rule works axis by axis: the NaN in x is replaced by 1000000, while the 2 in y and the
    // infinity in z pass through unchanged.
    auto* body = u.AddBody("Body", AstroKind::Planet, {std::nan(""), 2, std::numeric_limits<double>::infinity()});
    const Vec3d p = body->Position();
    EXPECT_EQ(p.x, 1000000);
    EXPECT_EQ(p.y, 2);
    EXPECT_TRUE(std::isinf(p.z));
    EXPECT_EQ(body->Position().x, 1000000);
}

// Registered at namespace scope, before the tests run, so that the asset reference in the distance
// test can find the template by its name.
vk::TemplateRegistration localModel("Universe Test Local Model", [](vk::Transform* parent) {
    return vk::GameObject::Create("Local Model", parent);
});

// Distance in metres from the planet's centre to the camera's body in the second half of the test,
// and whether the local model should exist there.
struct LoadCase {
    double cameraDistance;
    bool loaded;
};

class LocalModelDistance : public testing::TestWithParam<LoadCase> {};

// A body of diameter D gets its local model within D + 1000 km of its centre, and loses it beyond.
TEST_P(LocalModelDistance, DiameterPlusAThousandKilometres) {
    UniverseTestWorld u;
    auto* camera = u.AddBody("Camera Body", AstroKind::Camera, {0, 0, 0});
    auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    // The camera's distance is taken from the body that the camera manager holds, so moving that
    // body is enough to move the camera.
    cameras->astroBody = camera;
    u.universe->keepAtOrigin = camera;
    auto* planet = u.AddBody("Planet", AstroKind::Planet, {0, 0, 0}, 12742000);
    planet->spawnLocal = true;
    planet->localSpaceAsset = vk::AssetReference("Universe Test Local Model");

    // The limit is 12742000 + 1000000 = 13742000 m. The camera begins one metre inside it so that
    // the model is loaded first, and the far case then tests unloading and not just a model that
    // never came.
    camera->SetPosition({13742000 - 1.0, 0, 0});
    u.Step(4);
    ASSERT_TRUE(planet->localSpaceBody) << "loaded inside the distance";
    // The model's scale equals the body's diameter in metres.
    EXPECT_FLOAT_EQ(planet->localSpaceBody->transform()->localScale().x, 12742000.0f);
    EXPECT_FALSE(planet->spawningLocal);

    camera->SetPosition({GetParam().cameraDistance, 0, 0});
    u.Step(4);
    EXPECT_EQ(static_cast<bool>(planet->localSpaceBody), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Camera, LocalModelDistance,
                         testing::Values(LoadCase{13742000 - 1.0, true}, LoadCase{13742000 + 1.0, false}));

TEST(AstroBody, DistanceFromParentInAstronomicalUnits) {
    UniverseTestWorld u;
    auto* planet = u.AddBody("Planet", AstroKind::Planet, {0, 0, 0}, 2000000);
    auto* moon = u.AddBody("Moon", AstroKind::Moon, {0, 0, 11000000});
    moon->parent = planet;
    // The centres are 11000 km apart and the parent's radius, half of 2000000 m, takes off 1000
    // km. The remaining 10000 km times 6.6846e-9 gives 6.6846e-5 AU.
    EXPECT_NEAR(moon->DistanceFromParent(), (11000.0 - 1000.0) * 6.6846e-9, 1e-15);
}

}  // namespace

#include "src/universe/BodyInfo.h"

namespace {

TEST(BodyInfo, FactsInTurnWithTheName) {
    UniverseTestWorld u;
    auto* info = vk::GameObject::Create("Facts")->AddComponent<BodyInfo>();
    info->spanish = {"Marte", {"uno", "dos", "tres"}};
    // Five expected facts for a list of three: the fourth call has to wrap round to the first.
    // Each GetInfo call moves on by one, so calling it has a side effect.
    const char* expected[] = {"uno", "dos", "tres", "uno", "dos"};
    for (const char* fact : expected) {
        const auto got = info->GetInfo();
        EXPECT_EQ(got[0], "Marte");
        EXPECT_EQ(got[1], fact);
    }
}

TEST(AstroBody, LoadAndSaveBodyDataAreInverse) {
    UniverseTestWorld u;
    AstroBodyData* data = AstroCatalogue::Create<AstroBodyData>("Round Trip");
    data->astroKind = AstroKind::Moon;
    data->mass = 7e22;
    data->diameter = 3.4e6;
    data->temperature = 250;
    data->angularVelocity = 0.3;
    data->inclination = 6.7f;
    // The data says false but the body must still read true after loading, which shows that this
    // flag is left out of the copy.
    data->localBodyCanBeDestroyed = false;
    data->position = {1, 2, 3};
    auto* body = vk::GameObject::Create("x")->AddComponent<AstroBody>();
    body->LoadBodyData(data);
    EXPECT_EQ(body->gameObject()->name(), "Round Trip");
    EXPECT_EQ(body->astroKind, AstroKind::Moon);
    EXPECT_EQ(body->Position(), Vec3d(1, 2, 3));
    EXPECT_TRUE(body->localBodyCanBeDestroyed) << "not copied from the data";
    EXPECT_FALSE(body->orbit);
    // Only the mass changes between loading and saving, so the data must take the new mass and
    // keep its diameter.
    body->mass = 8e22;
    body->SaveBodyData();
    EXPECT_EQ(data->mass, 8e22);
    EXPECT_EQ(data->diameter, 3.4e6);
}

}  // namespace

#include "src/universe/IconInfo.h"

namespace {

TEST(IconInfo, GenerationGivesPicturedBodiesAnIconThatFades) {
    UniverseTestWorld u;
    u.universe->iconTemplate = "Body Icon";
    StarData* star = AstroCatalogue::Create<StarData>("Icon Star");
    // This planet gets no iconSource, which is what decides below that generation makes no icon
    // for it.
    AstroBodyData* bare = AstroCatalogue::Create<AstroBodyData>("Bare Planet");
    AstroBodyData* pictured = AstroCatalogue::Create<AstroBodyData>("Pictured Planet");
    bare->astroKind = pictured->astroKind = AstroKind::Planet;
    pictured->iconSource = vk::Sprite::Make(vk::Sprite::Shape::Circle);
    star->childs = {bare, pictured};
    auto* reference = u.AddBody("Reference", AstroKind::Camera, {0, 0, 0});
    u.universe->keepAtOrigin = reference;
    u.universe->GenerateSolarSystem(star);
    AstroBody* withIcon = u.universe->FindAstroBody(pictured);
    EXPECT_FALSE(u.universe->FindAstroBody(bare)->iconInfo) << "no picture, no icon";
    ASSERT_TRUE(withIcon->iconInfo);
    IconInfo* icon = withIcon->iconInfo.get();
    EXPECT_EQ(icon->gameObject()->name(), "Pictured Planet Icon");
    EXPECT_EQ(icon->belongTo.get(), withIcon);
    EXPECT_EQ(icon->iconImage->sprite, pictured->iconSource);

    icon->SetIconVisible(true);
    // The raycast target switches at once, while the alpha needs up to 0.2 s. An icon that is
    // fading out therefore stops catching the pointer before it has vanished.
    EXPECT_TRUE(icon->dummyIcon->raycastTarget);
    u.world.RunFor(0.2);
    EXPECT_FLOAT_EQ(icon->iconImage->color.a, 1.0f);
    icon->SetIconVisible(false);
    EXPECT_FALSE(icon->dummyIcon->raycastTarget);
    u.world.RunFor(0.2);
    EXPECT_FLOAT_EQ(icon->iconImage->color.a, 0.0f);
}

}  // namespace

namespace {

TEST(IconInfo, IconsGoWithTheirBodiesAcrossRegenerations) {
    UniverseTestWorld u;
    u.universe->iconTemplate = "Body Icon";
    StarData* star = AstroCatalogue::Create<StarData>("Regenerated Star");
    for (int i = 0; i < 3; ++i) {
        AstroBodyData* p = AstroCatalogue::Create<AstroBodyData>("Regenerated Planet " + std::to_string(i));
        p->astroKind = AstroKind::Planet;
        p->iconSource = vk::Sprite::Make(vk::Sprite::Shape::Circle);
        star->childs.push_back(p);
    }
    auto* reference = u.AddBody("Reference", AstroKind::Camera, {0, 0, 0});
    // With a picture of its own the reference body also gets an icon, which makes the expected
    // count four and not three.
    reference->iconSource = vk::Sprite::Make(vk::Sprite::Shape::Circle);
    u.universe->keepAtOrigin = reference;
    for (int generation = 1; generation <= 3; ++generation) {
        u.universe->GenerateSolarSystem(star);
        // The frame lets the previous generation's objects go before icons are counted. Icons left
        // behind would make the count grow with each round.
        u.world.RunFrame();
        auto icons = vk::FindObjectsOfType<IconInfo>(true);
        // Three planets and the reference body, which survives regeneration and keeps one icon.
        EXPECT_EQ(icons.size(), 4u) << "generation " << generation;
        for (IconInfo* icon : icons) EXPECT_TRUE(icon->belongTo) << icon->gameObject()->name();
    }
    vk::Destroy(reference->gameObject());
    u.world.RunFrame();
    // No regeneration happens here, so the reference body's icon has to go because its body went,
    // leaving the three planets' icons.
    EXPECT_EQ(vk::FindObjectsOfType<IconInfo>(true).size(), 3u);
}

}  // namespace

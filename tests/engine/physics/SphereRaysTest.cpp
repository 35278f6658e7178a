// Rays and lines against spheres: the closed-form answer against expected hits and Bullet's own per-object test,
// for every way a sphere enters the world; the filters; and moves made by code seen by the very next query.
#include <functional>
#include "PhysicsTestUtil.h"
#include "engine/physics/PhysicsImpl.h"

using namespace vk;
using namespace vk::test;

namespace {

// Holds the engine's segment and ray queries on spheres to distances worked out by hand, and
// checks the same segments against Bullet's own ray test through the helper below. The first test
// crosses a table of ways to build one and the same sphere with a table of lines, and builds and
// destroys a scene for each pair. The second keeps one scene and varies the layer mask and the
// trigger choice. The third changes one scene row by row and queries after each change, so its
// rows build on each other and must stay in order.
struct SphereRays : PhysicsFixture {
    // Bullet's general answer for the segment (its own world ray test, nearest hit over every object), as a
    // distance along it, or a negative one for no hit.
    static float BulletDistance(const Vector3& from, const Vector3& to) {
        // The ray test below goes straight to Bullet's world, past the engine's queries, so the
        // scene's pending changes have to be synced into that world first.
        auto& impl = PhysicsWorld::Get().impl();
        impl.Sync();
        const btVector3 a = physics_detail::ToBt(from), b = physics_detail::ToBt(to);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        impl.world->rayTest(a, b, cb);
        // The fraction runs from 0 at `from` to 1 at `to`: a hit at 0.4 of a segment 20 long is a
        // distance of 8. A real distance can't be negative, so -1 is free to mean a miss.
        return cb.hasHit() ? cb.m_closestHitFraction * (to - from).magnitude() : -1;
    }
};

// One sphere of radius 2 centred at (0, 0, 10), made under `root` in one of the ways a sphere can be in the world.
struct Way {
    const char* name;
    // Builds the sphere under `root` and returns the collider that a hit must name. It runs again
    // for each line, so it may not rely on anything left by an earlier call.
    std::function<Collider*(Transform* root)> make;
    // Whether a hit must report a rigidbody, either on the sphere's own object or on a parent it
    // is part of.
    bool body = false;
    // Bullet's own test (which a body's part goes through) stops within about a hundredth of the surface and
    // has the normal only roughly when grazing; the closed form is exact.
    float tolerance = 1e-3f;
    float normalTolerance = 1e-3f;
};

// SetParent with its default argument keeps the world position, so a ball made at z 10 stays there
// under a parent that is itself at z 10. Returning the object lets the makers chain calls on it.
GameObject* Under(GameObject* go, Transform* root) {
    go->transform()->SetParent(root);
    return go;
}

TEST_F(SphereRays, LinesMeetTheSphereWhereverItComesFrom) {
    // Each maker must end with the same sphere in world space, radius 2 at (0, 0, 10), because the
    // single table of lines below serves them all.
    const Way ways[] = {
        {"static", [](Transform* root) { return Under(Sphere("Ball", {0, 0, 10}, 2), root)->GetComponent<Collider>(); }},
        {"scaled, offset",
         [](Transform* root) {
             // Scale and offset cancel out to the common sphere: the centre's y is -2 + 1 * 2 = 0,
             // and the radius is 1 * 2 = 2.
             GameObject* go = Under(Sphere("Ball", {0, -2, 10}, 1), root);
             go->transform()->SetLocalScale({1, 2, 0.5f});  // the radius takes the largest axis
             go->GetComponent<SphereCollider>()->SetCenter({0, 1, 0});
             return go->GetComponent<Collider>();
         }},
        {"trigger",
         [](Transform* root) {
             auto* c = Under(Sphere("Ball", {0, 0, 10}, 2), root)->GetComponent<SphereCollider>();
             // The queries in the loop name no trigger choice, so this row expects hits only as
             // long as the global setting lets queries hit triggers.
             c->SetIsTrigger(true);
             return c;
         }},
        {"body of one sphere",
         [](Transform* root) {
             GameObject* go = Under(Sphere("Ball", {0, 0, 10}, 2), root);
             Body(go)->SetUseGravity(false);
             return go->GetComponent<Collider>();
         },
         true},
        {"part of a body",
         [](Transform* root) {
             GameObject* ship = GameObject::Create("Ship", root);
             ship->transform()->SetPosition({0, 0, 10});
             Body(ship)->SetUseGravity(false);
             // A second collider makes the ball one part of several. At x 6 it is out of reach of
             // the lines, which stay within x 0 to 2.1.
             Box("Fin", {6, 0, 10}, {1, 1, 1}, ship->transform());
             return Under(Sphere("Ball", {0, 0, 10}, 2), ship->transform())->GetComponent<Collider>();
         },
         true, 1e-2f, 0.05f},
        {"among many",  // enough objects that the query walks the broadphase's trees
         [](Transform* root) {
             // A grid of 10 by 8 boxes, 3 apart, at y 500. The lines go no higher than y 30, so
             // the boxes add to the object count without being hit.
             for (int i = 0; i < 80; ++i)
                 Box("Far", {static_cast<float>(i % 10) * 3, 500, static_cast<float>(i / 10) * 3}, {1, 1, 1}, root);
             return Under(Sphere("Ball", {0, 0, 10}, 2), root)->GetComponent<Collider>();
         }},
    };
    struct Line {
        const char* name;
        Vector3 from, to;
        float distance;  // negative: no hit
        Vector3 normal;
    };
    // A line parallel to z at offset x enters at 10 - sqrt(4 - x * x): about 8.677 for 1.5 and
    // 9.800 for 1.99. The normal there is the hit point minus the centre, divided by the radius 2,
    // which gives (0.75, 0, -0.661) for the first.
    const float offAxis = 10 - std::sqrt(4 - 1.5f * 1.5f), graze = 10 - std::sqrt(4 - 1.99f * 1.99f);
    // A line must cross the surface from outside to count. Starting inside, or exactly on the
    // surface at z 8, is a miss even though the line goes on through the sphere, and so is
    // stopping at 7.9, just short of it.
    const Line lines[] = {
        {"head on", {0, 0, 0}, {0, 0, 20}, 8, {0, 0, -1}},
        {"ends inside", {0, 0, 0}, {0, 0, 9}, 8, {0, 0, -1}},
        {"ends short", {0, 0, 0}, {0, 0, 7.9f}, -1, {}},
        {"off the axis", {1.5f, 0, 0}, {1.5f, 0, 20}, offAxis, {0.75f, 0, (offAxis - 10) / 2}},
        {"from the far side", {0, 30, 10}, {0, -30, 10}, 28, {0, 1, 0}},
        {"grazes", {1.99f, 0, 0}, {1.99f, 0, 20}, graze, {0.995f, 0, (graze - 10) / 2}},
        {"passes beside", {2.1f, 0, 0}, {2.1f, 0, 20}, -1, {}},
        {"heads away", {0, 0, 0}, {0, 0, -20}, -1, {}},
        {"starts inside", {0, 0.5f, 10.5f}, {0, 0.5f, 30}, -1, {}},
        {"starts on the surface", {0, 0, 8}, {0, 0, 20}, -1, {}},
        {"from across the system", {0, 0, -150000}, {0, 0, 9}, 150008, {0, 0, -1}},
    };
    for (const Way& way : ways) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message() << way.name << ", " << line.name);
            // A root for each pair, destroyed at the end of the round, keeps the balls of earlier
            // rounds out of the next query.
            GameObject* root = GameObject::Create("Case");
            Collider* ball = way.make(root->transform());
            const bool hits = line.distance >= 0;
            RaycastHit hit;
            ASSERT_EQ(Physics::Linecast(line.from, line.to, hit), hits);
            EXPECT_EQ(Physics::Linecast(line.from, line.to), hits);
            const float bullet = BulletDistance(line.from, line.to);
            EXPECT_EQ(bullet >= 0, hits) << "Bullet's own test";
            if (hits) {
                // At 150000 neighbouring floats are about 0.016 apart, so a tolerance of 0.001
                // could not be met there; 0.05 allows some three steps.
                const float far = line.distance > 1000 ? 0.05f : way.tolerance;
                EXPECT_EQ(hit.collider, ball);
                EXPECT_NEAR(hit.distance, line.distance, far);
                // Both answers may be off, so Bullet's own error of about a hundredth is added to
                // the tolerance.
                EXPECT_NEAR(hit.distance, bullet, far + 0.01f) << "Bullet's own test";
                const Vector3 dir = (line.to - line.from).normalized();
                EXPECT_TRUE(Near(hit.point, line.from + dir * line.distance, far));
                EXPECT_TRUE(Near(hit.normal, line.normal, way.normalTolerance));
                EXPECT_EQ(hit.rigidbody != nullptr, way.body);
                RaycastHit ray;
                // The ray has no end point, yet its first hit is the same entry point, also for
                // the line that ends inside the ball.
                ASSERT_TRUE(Physics::Raycast(line.from, dir, ray));
                EXPECT_EQ(ray.collider, ball);
                EXPECT_NEAR(ray.distance, hit.distance, far);
            }
            DestroyImmediate(root);
        }
    }
}

TEST_F(SphereRays, FiltersAndTheNearestHitHoldForSpheres) {
    GameObject* box = Box("Box", {0, 0, 5});
    GameObject* ball = Sphere("Ball", {0, 0, 10}, 2);
    ball->SetLayer(20);
    GameObject* zone = Sphere("Zone", {0, 0, 20}, 1);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    // It is on the same layer as the zone, so it would be the nearest hit for mask 1 if starting
    // inside a sphere counted.
    GameObject* shell = Sphere("Shell", {0, 0, 0}, 1);  // the lines start inside it
    struct Case {
        const char* name;
        unsigned mask;
        QueryTriggerInteraction triggers;
        GameObject* nearest;  // null: no hit
        float distance;
    };
    // One bit for each layer: `noBox` clears bit 1, the layer the box is given below, and
    // `ballOnly` keeps just the ball's bit 20.
    const unsigned noBox = ~(1u << 1), ballOnly = 1u << 20;
    // Distances are to the near faces: the box at 5 - 0.5, the ball at 10 - 2, the zone at 20 - 1.
    // Mask 1 leaves the zone and the shell, so ignoring triggers there leaves nothing to hit.
    const Case cases[] = {
        {"the box in front", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, box, 4.5f},
        {"the sphere behind it", noBox, QueryTriggerInteraction::UseGlobal, ball, 8},
        {"the sphere's layer only", ballOnly, QueryTriggerInteraction::UseGlobal, ball, 8},
        {"a trigger by default", 1u, QueryTriggerInteraction::UseGlobal, zone, 19},
        {"a trigger asked for", 1u, QueryTriggerInteraction::Collide, zone, 19},
        {"no triggers", 1u, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"no layer", 1u << 3, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    box->SetLayer(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_EQ(Physics::Linecast({0, 0, 0}, {0, 0, 30}, hit, c.mask, c.triggers), c.nearest != nullptr);
        EXPECT_EQ(Physics::Linecast({0, 0, 0}, {0, 0, 30}, c.mask, c.triggers), c.nearest != nullptr);
        if (!c.nearest) continue;
        EXPECT_EQ(hit.collider->gameObject(), c.nearest);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // This switch is shared by all queries that don't state a trigger choice, so it is put back
    // right after the check; otherwise RaycastAll below would lose the zone.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 30}, 1u));
    Physics::SetQueriesHitTriggers(true);

    // The hits are expected nearest first, so the indices below depend on the order as well as on
    // the set.
    const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 30);
    ASSERT_EQ(all.size(), 3u) << "the shell the ray starts in is not among them";
    EXPECT_EQ(all[0].collider->gameObject(), box);
    EXPECT_EQ(all[1].collider->gameObject(), ball);
    EXPECT_NEAR(all[1].distance, 8, 1e-3f);
    EXPECT_EQ(all[2].collider->gameObject(), zone);
    EXPECT_NE(shell, nullptr);
}

// Queries between frames skip the walk over the colliders when nothing they depend on has changed; each row
// changes one such thing by code and asks again at once.
TEST_F(SphereRays, CodeMovesAreSeenByTheNextQuery) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* ball = Sphere("Ball", {0, 0, 10}, 2);
    ball->transform()->SetParent(holder->transform());
    auto* sphere = ball->GetComponent<SphereCollider>();
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 50, 0});
    // Running at x 0.5 instead of through the centre lets the ball shrink out of reach without
    // moving.
    const Vector3 from{0.5f, 0, 0}, to{0.5f, 0, 20};
    struct Row {
        const char* change;
        std::function<void()> apply;
        bool hit;
    };
    // The ball's y decides most rows. It goes to 10, back to 0 when the holder drops by 10, to 50
    // + 10 = 60 under the other parent because its local position is kept, and to 0 again when
    // that parent goes to -10. Scale 0.1 makes the radius 0.2, less than the line's 0.5, and
    // radius 20 makes it 20 * 0.1 = 2 again. The last row puts the ball at 100 + 10.
    const Row rows[] = {
        {"none", [] {}, true},
        {"the sphere moves away", [&] { ball->transform()->SetPosition({0, 10, 10}); }, false},
        {"its parent brings it back", [&] { holder->transform()->SetPosition({0, -10, 0}); }, true},
        {"it moves under a parent elsewhere", [&] { ball->transform()->SetParent(other->transform(), false); }, false},
        {"that parent comes down", [&] { other->transform()->SetPosition({0, -10, 0}); }, true},
        {"it shrinks out of reach", [&] { ball->transform()->SetLocalScale({0.1f, 0.1f, 0.1f}); }, false},
        {"its radius grows back", [&] { sphere->SetRadius(20); }, true},
        {"it is switched off", [&] { sphere->SetEnabled(false); }, false},
        {"and on", [&] { sphere->SetEnabled(true); }, true},
        {"its object goes inactive", [&] { ball->SetActive(false); }, false},
        {"and active", [&] { ball->SetActive(true); }, true},
        {"it joins a layer the mask leaves out", [&] { ball->SetLayer(7); }, false},
        {"and comes back", [&] { ball->SetLayer(0); }, true},
        {"it turns into a trigger", [&] { sphere->SetIsTrigger(true); }, false},
        {"a body takes it", [&] { sphere->SetIsTrigger(false); other->AddComponent<Rigidbody>()->SetUseGravity(false); }, true},
        {"the body moves it away", [&] { other->GetComponent<Rigidbody>()->SetPosition({0, 100, 0}); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply();
        // No frame or physics step runs between the change and this query. The mask without layer
        // 7 and the ignored triggers apply to every row, so that the layer and trigger rows can
        // turn a hit into a miss.
        EXPECT_EQ(Physics::Linecast(from, to, ~(1u << 7), QueryTriggerInteraction::Ignore), row.hit);
    }
}

}  // namespace

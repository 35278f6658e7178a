// Queries (rays, lines, sphere overlaps), collider shapes and bounds, attachment, and terrains.
#include "PhysicsTestUtil.h"

using namespace vk;
using namespace vk::test;

namespace {

struct Queries : PhysicsFixture {};

TEST_F(Queries, RayOnOneLayerIgnoresTheOthers) {
    // Boxes along +Z on layers 0, 21 and 20, nearest first.
    GameObject* nearBox = Box("Near", {0, 0, 3});
    GameObject* middle = Box("Middle", {0, 0, 6});
    // The layer is changed after the collider was added, so the collider already in the world has
    // to follow its object's new layer.
    middle->SetLayer(21);
    GameObject* target = Box("Target", {0, 0, 9});
    target->SetLayer(20);
    RaycastHit hit;
    // A layer mask has one bit per layer, so 1u << 20 admits only layer 20. The ray must pass
    // through the two nearer boxes.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, 1u << 20));
    EXPECT_EQ(hit.collider, target->GetComponent<BoxCollider>());
    // The distance is to the surface and not to the centre: 9 − 0.5 = 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, {0, 0, 8.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}, 1e-3f));
    EXPECT_EQ(hit.transform, target->transform());
    // A collider with no body above it reports no rigidbody, and the hit's transform is then the
    // collider's own.
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nearBox->GetComponent<BoxCollider>());
    // The target's front face is at 8.5, half a metre past the limit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.0f, 1u << 20)) << "beyond the max distance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, 1u << 5));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    // A ray without a direction hits nothing and is not treated as an error.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));

    // The direction has length 2, yet the distances below are in world units (6 − 0.5 = 5.5 for
    // the middle box), so it is normalised first. The hits must come sorted, nearest first.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 2});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), nearBox);
    EXPECT_EQ(all[1].collider->gameObject(), middle);
    EXPECT_EQ(all[2].collider->gameObject(), target);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-3f);
    // The inverted mask admits each layer except 21, which leaves out the middle box.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 21)).size(), 2u);
}

TEST_F(Queries, RaysSeeTriggersUnlessAskedNot) {
    GameObject* zone = Box("Zone", {0, 0, 3});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* wall = Box("Wall", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), zone);
    // The argument decides for this one query, while the global setting still lets rays hit
    // triggers.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The override works in the other direction too: triggers are now off globally, but this query
    // asks for them.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), zone);
}

TEST_F(Queries, RayStartingInsideAColliderPassesThroughIt) {
    GameObject* far = Box("Far", {0, 0, 10});
    for (Collider::Kind kind : {Collider::Kind::Box, Collider::Kind::Sphere, Collider::Kind::Capsule,
                                Collider::Kind::Mesh}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameObject* room = GameObject::Create("Room");
        // Half a metre off the origin, so the ray starts inside the shape but not exactly at its
        // centre.
        room->transform()->SetPosition({0, 0, 0.5f});
        if (kind == Collider::Kind::Box) room->AddComponent<BoxCollider>()->SetSize({4, 4, 4});
        if (kind == Collider::Kind::Sphere) room->AddComponent<SphereCollider>()->SetRadius(2);
        if (kind == Collider::Kind::Capsule) room->AddComponent<CapsuleCollider>()->SetDirection(2);
        if (kind == Collider::Kind::Mesh) {
            auto* m = room->AddComponent<MeshCollider>();
            // Only corner points are given and no triangles, so the solid has to be built as the
            // convex hull of these four points.
            m->SetConvex(true);
            m->SetMesh({{-2, -2, -2}, {2, -2, -2}, {0, -2, 2}, {0, 2, 0}}, {});
        }
        Body(room)->SetUseGravity(false);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        // The shape around the origin must not be reported, neither at distance zero nor where the
        // ray leaves it. The first hit is the far box.
        EXPECT_EQ(hit.collider->gameObject(), far);
        // Removed at once, so that the next shape is the only one around the ray's origin.
        DestroyImmediate(room);
    }
}

TEST_F(Queries, LinecastStopsAtItsEnd) {
    GameObject* wall = Box("Wall", {0, 5, 0}, {10, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The wall is 1 thick around y = 5, so a line from above meets it at 5.5.
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-3f));
    // This line ends at y = 6, half a metre above the wall. A ray in the same direction without a
    // limit would have hit it.
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 6, 0}));
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 0, 0}, 1u << 3));
}

TEST_F(Queries, RayReportsTheChildColliderAndItsBody) {
    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->SetPosition({0, 0, 10});
    Rigidbody* rb = Body(ship);
    rb->SetUseGravity(false);
    GameObject* front = Box("Front", {0, 0, 8}, {1, 1, 1}, ship->transform());
    GameObject* back = Box("Back", {0, 0, 12}, {1, 1, 1}, ship->transform());
    // Each collider of the compound has its own layer, so a mask can pick the rear part although
    // it shares a body with the front one.
    back->SetLayer(20);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, front->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, rb);
    // For a collider with a body the hit names the body's transform and not that of the child that
    // was struck; the child is found through the collider.
    EXPECT_EQ(hit.transform, ship->transform());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << 20));
    EXPECT_EQ(hit.collider, back->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsTouchingColliders) {
    Box("A", {0, 0, 0});
    GameObject* b = Sphere("B", {2, 0, 0}, 0.5f);
    b->SetLayer(20);
    GameObject* zone = Box("Zone", {0, 2, 0});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* body = Sphere("Body", {-2, 0, 0}, 0.5f);
    Body(body)->SetUseGravity(false);
    Box("Far", {10, 0, 0});
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject()->name());
        // The order of the overlap results is not part of what is tested, so the names are sorted
        // before they are compared.
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<std::string>;
    // B, Body and Zone each come within 1.5 of the origin (2 − 0.5), so a radius of 1.6 just
    // reaches them. Far begins at 9.5 and stays out.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f)), (V{"A", "B", "Body", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f, 1u << 20)), (V{"B"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (V{"A", "B", "Body"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (V{"A"})) << "inside a box counts";
    EXPECT_TRUE(Physics::OverlapSphere({5, 5, 5}, 1).empty());
}

TEST_F(Queries, AttachedRigidbodyIsTheNearestBodyAbove) {
    GameObject* root = GameObject::Create("Root");
    Rigidbody* outer = Body(root);
    GameObject* child = Box("Child", {0, 0, 0}, {1, 1, 1}, root->transform());
    GameObject* grandchild = Box("Grandchild", {0, 2, 0}, {1, 1, 1}, child->transform());
    GameObject* inner = GameObject::Create("Inner", child->transform());
    Rigidbody* innerBody = Body(inner);
    GameObject* innerPart = Sphere("InnerPart", {0, 0, 0});
    // The sphere is made as a root object and parented afterwards, so its collider has to find the
    // body from its new place in the hierarchy.
    innerPart->transform()->SetParent(inner->transform());
    GameObject* loose = Box("Loose", {5, 0, 0});
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), outer);
    // The search climbs past Child, which has a collider but no body, up to the root.
    EXPECT_EQ(grandchild->GetComponent<Collider>()->attachedRigidbody(), outer);
    EXPECT_EQ(innerPart->GetComponent<Collider>()->attachedRigidbody(), innerBody);
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);

    // Without its body a collider is static; reparenting picks up the new body.
    innerBody->SetEnabled(false);
    // With the inner body disabled the search goes on upwards and finds the outer one.
    EXPECT_EQ(innerPart->GetComponent<Collider>()->attachedRigidbody(), outer);
    outer->SetEnabled(false);
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    outer->SetEnabled(true);
    loose->transform()->SetParent(root->transform());
    // Applies the new parent at once. The check below runs before any step, which would otherwise
    // be the moment for picking up the change.
    Physics::SyncTransforms();
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), outer);

    // The children fall with their body.
    Step(10);
    // Ten steps of free fall lower the body by about 0.2 m, so a limit of 0.1 is passed clearly.
    EXPECT_LT(grandchild->GetComponent<Collider>()->bounds().center.y, 2 - 0.1f);
    // The box was parented at the same height as the root and falls with it, so the two heights
    // must agree.
    EXPECT_NEAR(loose->GetComponent<Collider>()->bounds().center.y, root->transform()->position().y, 1e-4f);
}

TEST_F(Queries, ShapesTakeScaleAndOffsets) {
    GameObject* box = Box("Box", {1, 2, 3}, {1, 2, 3});
    box->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    box->transform()->SetLocalScale({2, 2, 2});
    Bounds b = box->GetComponent<BoxCollider>()->bounds();
    // The centre offset is local and so is scaled: 2 + 1 · 2 = 4 on Y. The size doubles on each
    // axis.
    EXPECT_TRUE(Near(b.center, {1, 4, 3}));
    EXPECT_TRUE(Near(b.size(), {2, 4, 6}));

    GameObject* cap = GameObject::Create("Capsule");
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    capsule->SetDirection(2);
    EXPECT_TRUE(Near(capsule->bounds().size(), {1, 1, 4}, 1e-3f));
    // The capsule lies along Z, so X and Y are its cross axes with scales 1 and 3. The larger
    // gives a radius of 1.5 and a width of 3, while the length keeps the Z scale of 1.
    cap->transform()->SetLocalScale({1, 3, 1});
    EXPECT_TRUE(Near(capsule->bounds().size(), {3, 3, 4}, 1e-3f)) << "radius takes the larger cross scale";

    GameObject* ball = Sphere("Ball", {20, 0, 0}, 0.5f);
    // A sphere stays round under uneven scale by taking the largest factor: 0.5 · 4 = 2, so it
    // measures 4 on each axis and its top is at y = 2.
    ball->transform()->SetLocalScale({1, 4, 2});
    EXPECT_TRUE(Near(ball->GetComponent<SphereCollider>()->bounds().size(), {4, 4, 4}, 1e-3f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);

    GameObject* off = GameObject::Create("Off");
    EXPECT_EQ(off->AddComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    // A disabled collider has no shape in the world and reports empty bounds.
    EXPECT_EQ(off->GetComponent<BoxCollider>()->bounds().size(), Vector3());
}

TEST_F(Queries, MeshCollidersAsTrianglesAndAsHull) {
    // A 10 × 10 floor of two triangles at y = 1.
    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // The corner order makes both triangles face upwards: for the first, (v1 − v0) × (v2 − v0)
    // points along +Y, which agrees with the normal expected from the ray.
    mesh->SetMesh({{-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}, {5, 1, -5}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-3f));

    // A convex tetrahedron body lands on it.
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({0, 4, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}}, {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    Rigidbody* rb = Body(rock);
    Step(120);
    // The hull's base is at local y = 0, 3 m above the floor at the start. It must come to rest
    // with its lowest point on the floor at y = 1.
    EXPECT_NEAR(hull->bounds().min().y, 1, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(Queries, TerrainSamplesHeightsBilinearly) {
    GameObject* go = GameObject::Create("Land");
    // The offset shows that sampling takes world X and Z but returns a height above the terrain's
    // own base: the 5 on Y appears in none of the expected heights.
    go->transform()->SetPosition({100, 5, 200});
    auto* terrain = go->AddComponent<Terrain>();
    // 3 × 3 samples over 10 m × 20 m, height scale 8.
    auto data = std::make_shared<TerrainData>(3, 10.0f, 20.0f, 8.0f);
    // The rows run along Z and the entries in a row along X. Values are fractions of the height
    // scale, so 0.25 stands for 2 m. Samples are 5 m apart on X and 10 m on Z.
    data->SetHeights({0, 0.5f, 1,  //
                      0, 0.25f, 0.5f,  //
                      1, 1, 1});
    terrain->SetTerrainData(data);
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
    EXPECT_TRUE(Near(terrain->size(), {10, 8, 20}));
    // In the mid-cell case the four corners are 0.5, 1, 0.25 and 0.5. Averaging along X gives 0.75
    // and 0.375, and averaging those gives 0.5625, or 4.5 m. Points off the terrain take the
    // height of the nearest edge.
    struct Case {
        float x, z, height;
    } cases[] = {
        {100, 200, 0},           // corner sample (0, 0)
        {110, 200, 8},           // sample (2, 0)
        {105, 210, 2},           // centre sample (1, 1)
        {102.5f, 200, 2},        // halfway between 0 and 0.5 along x
        {107.5f, 205, (0.75f + 0.375f) / 2 * 8},  // the middle of a cell
        {100, 220, 8},           // far edge
        {90, 190, 0},            // off the terrain: the nearest edge
        {130, 260, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // The Y of 1000 is there to show that the query's own height has no influence.
        EXPECT_NEAR(terrain->SampleHeight({c.x, 1000, c.z}), c.height, 1e-4f);
    }
    // The pair (5, −1) is clamped to sample (2, 0). The result is the stored fraction, not yet
    // multiplied by the height scale.
    EXPECT_EQ(data->GetHeight(5, -1), 1.0f) << "indices clamp to the grid";

    Terrain* second = GameObject::Create("Other")->AddComponent<Terrain>();
    // A later terrain does not displace the one already active. It takes over only when the first
    // is disabled.
    EXPECT_EQ(Terrain::activeTerrain(), terrain);
    terrain->SetEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(), second);
    // Deactivating the whole object must count the same as disabling the component, which leaves
    // no active terrain.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST_F(Queries, TerrainColliderCarriesBodiesAndRays) {
    GameObject* go = GameObject::Create("Land");
    // Half the terrain's extent, so the land is centred on the origin. Its base is at y = −2, and
    // SampleHeight does not include that.
    go->transform()->SetPosition({-50, -2, -50});
    auto* terrain = go->AddComponent<Terrain>();
    auto data = std::make_shared<TerrainData>(65, 100.0f, 100.0f, 20.0f);
    std::vector<float> h(65 * 65);
    // The index z · 65 + x matches the row order SetHeights takes. The fractions lie between 0.2
    // and 0.3, which with a scale of 20 gives hills 4 to 6 m above the base.
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) h[z * 65 + x] = 0.25f + 0.05f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
    data->SetHeights(h);
    terrain->SetTerrainData(data);
    go->AddComponent<TerrainCollider>();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(13.3f, 0, -21.7f), Vector3(-40, 0, 35)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 50, 0), Vector3::down(), hit));
        // The ray returns a world height, so the base of −2 is added to the sample before the two
        // are compared. The points are spread out so that a swapped X and Z would show.
        EXPECT_NEAR(hit.point.y, terrain->SampleHeight(p) - 2, 0.02f);
    }
    GameObject* ball = Sphere("Ball", {3, 20, 4}, 0.5f);
    Body(ball);
    Step(150);
    const Vector3 rest = ball->transform()->position();
    // The ball may have rolled, so the ground is sampled where it ended and not where it was
    // dropped. Its centre lies one radius, 0.5, above that.
    EXPECT_NEAR(rest.y, terrain->SampleHeight(rest) - 2 + 0.5f, 0.05f);

    // Changed heights rebuild the collider.
    data->SetHeights(std::vector<float>(65 * 65, 0.5f));
    RaycastHit hit;
    // The data object was changed directly and not assigned to the terrain again, and no step has
    // run since. The ray must already meet the new surface, at 0.5 · 20 − 2 = 8.
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 8, 1e-3f);
}

}  // namespace

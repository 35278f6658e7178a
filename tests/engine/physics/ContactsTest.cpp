// Collision and trigger callbacks: who receives them, their order, impulses, compounds and destruction mid-contact.
#include "PhysicsTestUtil.h"

using namespace vk;
using namespace vk::test;

namespace {

// The log is shared by the objects a test watches, so entries of different receivers stand
// interleaved in the order the callbacks arrive. The helpers Count and Sequence pick out one
// receiver by name.
struct Contacts : PhysicsFixture {
    std::vector<ContactEvent> log;
    // Points the new component at the fixture's log. ContactLog::Add writes through that pointer,
    // so it has to be set before the first step that could bring a callback.
    ContactLog* Watch(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        return l;
    }
};

TEST_F(Contacts, TriggerReportsEnterThenExitOnceEachInOrder) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Watch(zone);
    GameObject* mover = Sphere("Mover", {-3, 0, 0}, 0.25f);
    Rigidbody* rb = Body(mover);
    rb->SetIsKinematic(true);
    Watch(mover);
    // The target is computed from i rather than added up, so rounding does not build up: x runs
    // from −2.9 to 3, which ends clear of the zone. The first step of overlap is reported as
    // Enter, which is why about 24 of the 25 contact steps are left for Stay.
    for (int i = 1; i <= 60; ++i) {
        rb->MovePosition({-3 + i * 0.1f, 0, 0});
        Step();
    }
    for (const char* who : {"Zone", "Mover"}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(Sequence(log, who), "TriggerEnter TriggerStay TriggerExit");
        EXPECT_EQ(Count(log, who, "TriggerEnter"), 1);
        EXPECT_EQ(Count(log, who, "TriggerExit"), 1);
        EXPECT_EQ(Count(log, who, "CollisionEnter"), 0);
    }
    // Each side must name the opposite one, whichever of the two received the event.
    for (auto& e : log) EXPECT_EQ(e.other, e.receiver == "Zone" ? "Mover" : "Zone");
    // In the zone from x = −1.25 to 1.25, one step per 0.1 m: about 25 steps of contact.
    EXPECT_NEAR(Count(log, "Zone", "TriggerStay"), 24, 2);
}

TEST_F(Contacts, TriggerNeedsARigidBodyOnOneSide) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Watch(zone);
    GameObject* wall = Box("Wall", {-3, 0, 0});
    Watch(wall);
    for (int i = 1; i <= 30; ++i) {
        // The wall is moved through its transform from x = −2.8 to 3, right across the zone.
        // Neither object has a Rigidbody, so the overlap alone must report nothing.
        wall->transform()->SetPosition({-3 + i * 0.2f, 0, 0});
        Step();
    }
    EXPECT_TRUE(log.empty());
    // A dynamic body falling through the zone does report, on both sides.
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.25f);
    // In 60 steps (1.2 s) the ball falls about 7 m from y = 3. That takes it well past the zone's
    // underside at y = −1, so the exit has happened by the time the log is read.
    Body(ball);
    Watch(ball);
    Step(60);
    EXPECT_EQ(Sequence(log, "Zone"), "TriggerEnter TriggerStay TriggerExit");
    EXPECT_EQ(Sequence(log, "Ball"), "TriggerEnter TriggerStay TriggerExit");
}

TEST_F(Contacts, DroppedBoxReportsImpactImpulse) {
    // The drop is measured from the box's underside: its centre starts half a metre higher, at y =
    // 5.5.
    const float mass = 2, drop = 5;
    GameObject* ground = Ground();
    Watch(ground);
    GameObject* box = Box("Crate", {0, drop + 0.5f, 0});
    Body(box, mass);
    Watch(box);
    // The fall takes about 1.01 s, or 51 steps. The remaining steps let the crate come to rest,
    // which the checks on the last event depend on.
    Step(80);
    ASSERT_EQ(Count(log, "Crate", "CollisionEnter"), 1);
    ASSERT_EQ(Count(log, "Ground", "CollisionEnter"), 1);
    // Impact speed from v = √(2·g·h): √(2 · 9.81 · 5) ≈ 9.9 m/s. For 2 kg the stopping impulse is
    // then about 19.8, checked to within 10 %.
    const float speed = std::sqrt(2 * 9.81f * drop);
    for (auto& e : log) {
        if (e.what != "CollisionEnter") continue;
        SCOPED_TRACE(e.receiver);
        // Impulse and relative velocity are seen from the receiver, so the two sides hold opposite
        // signs. Multiplying by the sign lets one set of expectations serve both.
        const float sign = e.receiver == "Crate" ? 1.0f : -1.0f;  // the ground is pushed down
        EXPECT_NEAR(e.impulse.y * sign, mass * speed, 0.1f * mass * speed);
        EXPECT_NEAR(e.impulse.x, 0, 0.05f * mass * speed);
        EXPECT_NEAR(e.relativeVelocity.y * sign, speed, 0.1f * speed);
        EXPECT_GE(e.contacts, 1);
        EXPECT_EQ(e.other, e.receiver == "Crate" ? "Ground" : "Crate");
    }
    // Resting: the contact stays and carries the weight, m·g·dt per step.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().what, "CollisionStay");
    const ContactEvent& last = log.back();
    // The expected value is 2 · 9.81 · 0.02 ≈ 0.39. The absolute value is taken because the last
    // entry may belong to either side.
    EXPECT_NEAR(std::fabs(last.impulse.y), mass * 9.81f * kDt, 0.02f);
}

TEST_F(Contacts, CallbacksReachColliderAndBodyObjects) {
    Ground();
    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->SetPosition({0, 2, 0});
    Body(ship);
    // The ship has the body but no collider, and the hull has the collider but no body. One
    // landing must therefore be told to two different objects, once each.
    GameObject* hull = Box("Hull", {0, 2, 0}, {1, 1, 1}, ship->transform());
    Watch(ship);
    Watch(hull);
    Step(60);
    EXPECT_EQ(Count(log, "Ship", "CollisionEnter"), 1);
    EXPECT_EQ(Count(log, "Hull", "CollisionEnter"), 1);
    EXPECT_EQ(hull->GetComponent<BoxCollider>()->attachedRigidbody(), ship->GetComponent<Rigidbody>());
}

TEST_F(Contacts, CollisionNamesTheOtherSide) {
    Ground();
    GameObject* a = Box("A", {0, 0.5f, 0});
    Rigidbody* ra = Body(a);
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({0, 2, 0});
    Rigidbody* rb = Body(b);
    // The part's underside is at y = 1.5 and the top of A at y = 1, so B falls half a metre before
    // the two meet.
    GameObject* bPart = Box("BPart", {0, 2, 0}, {1, 1, 1}, b->transform());
    struct Grab : Component {
        Collision last;
        int n = 0;
        void OnCollisionEnter(const Collision& c) override {
            // A also touches the ground, so the name check keeps that contact from overwriting the
            // one under test. The Collision is copied so that it can be examined after the steps
            // have run.
            if (c.collider->gameObject()->name() == "BPart") last = c, ++n;
        }
    };
    Grab* g = a->AddComponent<Grab>();
    Step(60);
    ASSERT_EQ(g->n, 1);
    // The collider is the part that was hit, while rigidbody, gameObject and transform belong to
    // the body that owns the part.
    EXPECT_EQ(g->last.collider, bPart->GetComponent<BoxCollider>());
    EXPECT_EQ(g->last.rigidbody, rb);
    EXPECT_EQ(g->last.gameObject, b) << "the other body's object";
    EXPECT_EQ(g->last.transform, b->transform());
    ASSERT_GE(g->last.contactCount(), 1);
    const ContactPoint& cp = g->last.GetContact(0);
    EXPECT_TRUE(Near(cp.normal, {0, -1, 0}, 0.05f)) << "points from B toward A";
    // The contact lies on A's top face, at 0.5 + 0.5 = 1.
    EXPECT_NEAR(cp.point.y, 1, 0.05f);
    EXPECT_EQ(cp.thisCollider, a->GetComponent<BoxCollider>());
    (void)ra;
}

TEST_F(Contacts, CompoundBodyRestsOnAllItsColliders) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    Box("Left", {-1, 3, 0}, {1, 1, 1}, cart->transform());
    GameObject* right = GameObject::Create("Right", cart->transform());
    // The sphere's centre is lower than the box's, but its radius is only 0.25. The two undersides
    // therefore start level: 3 − 0.5 = 2.5 and 2.75 − 0.25 = 2.5.
    right->transform()->SetPosition({1, 2.75f, 0});
    right->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Rigidbody* rb = Body(cart, 3);
    Step(150);
    // The box bottom and the sphere bottom both reach the ground (the sphere sits 0.25 lower), so the cart
    // tilts until both touch.
    const Bounds left = cart->transform()->Find("Left")->gameObject()->GetComponent<BoxCollider>()->bounds();
    const Bounds ball = right->GetComponent<SphereCollider>()->bounds();
    EXPECT_NEAR(left.min().y, 0, 0.03f);
    EXPECT_NEAR(ball.min().y, 0, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(Contacts, DestroyedObjectDeliversNothingAfterDestruction) {
    GameObject* ground = Ground();
    GameObject* box = Box("Crate", {0, 0.5f, 0});
    Body(box);
    // Stay and Exit are overridden to count late calls and no longer write to the log; Enter still
    // does. The flag and the counter live in the test, so they can be read after the component is
    // gone.
    struct Victim : ContactLog {
        bool* gone = nullptr;
        int* late = nullptr;
        void OnCollisionStay(const Collision&) override {
            if (*gone) ++*late;
        }
        void OnCollisionExit(const Collision&) override {
            if (*gone) ++*late;
        }
        void OnDestroy() override { *gone = true; }
    };
    bool gone = false;
    int late = 0;
    auto* v = box->AddComponent<Victim>();
    v->log = &log;
    v->gone = &gone;
    v->late = &late;
    // The ground destroys the crate from inside a callback, on a frame with several steps left to run.
    struct Killer : Component {
        GameObject* target = nullptr;
        int stays = 0;
        void OnCollisionStay(const Collision& c) override {
            // The comparison is with exactly 10, so later stays do not ask for the destruction
            // again.
            if (++stays == 10 && target) Destroy(target);
        }
    };
    auto* k = ground->AddComponent<Killer>();
    k->target = box;
    Watch(ground);
    world.virtualClock()->SetFrameSeconds(0.1);  // five steps per frame
    world.RunFrames(10);
    EXPECT_TRUE(gone);
    EXPECT_EQ(late, 0);
    // Nothing on the ground's side names the crate once it is gone, not even an exit.
    int afterEnter = 0;
    bool seenGone = false;
    for (auto& e : log) {
        if (e.receiver != "Ground") continue;
        if (e.what == "CollisionExit") seenGone = true;
        ++afterEnter;
    }
    EXPECT_FALSE(seenGone);
    EXPECT_GT(afterEnter, 5);
    // With the crate gone nothing is left to touch the ground, so five more frames must add no
    // entry.
    const int before = static_cast<int>(log.size());
    world.RunFrames(5);
    EXPECT_EQ(static_cast<int>(log.size()), before);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
}

TEST_F(Contacts, ImmediateDestructionInsideACallbackStopsTheRestOfIt) {
    GameObject* ground = Ground();
    struct Smash : Component {
        // The Collision names the other side, so from the ground's callback this is the crate that
        // has just landed.
        void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject); }
    };
    ground->AddComponent<Smash>();
    int crateCalls = 0;
    struct Counter : Component {
        int* n = nullptr;
        void OnCollisionEnter(const Collision&) override { ++*n; }
        void OnCollisionStay(const Collision&) override { ++*n; }
    };
    for (int i = 0; i < 3; ++i) {
        // The crates stand 2 m apart and are 1 m wide, so they never touch each other. Their
        // undersides start at 0.5, 1.5 and 2.5 m, so they land at different times and each
        // destruction is tried separately.
        GameObject* crate = Box("Crate" + std::to_string(i), {i * 2.0f, 1.0f + i, 0});
        Body(crate);
        crate->AddComponent<Counter>()->n = &crateCalls;
    }
    Step(120);
    EXPECT_EQ(crateCalls, 0) << "the ground is told first and destroys each crate before it hears";
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
}

TEST_F(Contacts, DisabledColliderStopsTakingPart) {
    Ground();
    GameObject* shelf = Box("Shelf", {0, 2, 0}, {4, 0.2f, 4});
    GameObject* crate = Box("Crate", {0, 3, 0});
    Rigidbody* rb = Body(crate);
    Step(80);
    // The shelf is 0.2 thick and centred on y = 2, so its top is at 2.1 and the crate's centre
    // rests at 2.6.
    EXPECT_NEAR(crate->transform()->position().y, 2.6f, 0.03f);
    EXPECT_TRUE(rb->IsSleeping() || rb->velocity().magnitude() < 0.05f);
    // The crate may be asleep by now. A sleeping body would hang in the air if removing its
    // support did not wake it.
    shelf->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(80);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f) << "woken when its support went";
    shelf->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

}  // namespace

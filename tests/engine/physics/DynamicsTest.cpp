// Rigid body motion: free fall, the force modes, drag, freezes, kinematic bodies, code moves and settings.
#include "PhysicsTestUtil.h"

using namespace vk;
using namespace vk::test;

namespace {

struct Dynamics : PhysicsFixture {};

TEST_F(Dynamics, FallingBodyFollowsFreeFall) {
    EXPECT_TRUE(Near(Physics::gravity(), {0, -9.81f, 0}));
    Rigidbody* rb = Body(Sphere("Ball", {0, 100, 0}));
    // Checking after each step shows where a deviation begins. At n = 50, t is 1 s, so the ball
    // should move at −9.81 m/s and be near y = 95.1, with a tolerance of about 0.2 on each.
    for (int n = 1; n <= 50; ++n) {
        Step();
        const float t = n * kDt;
        EXPECT_NEAR(rb->velocity().y, -9.81f * t, 9.81f * kDt) << "after " << n << " steps";
        // The position integrates the velocity step by step, so it may trail ½gt² by one step's travel.
        EXPECT_NEAR(rb->transform()->position().y, 100 - 0.5f * 9.81f * t * t, 9.81f * t * kDt + 1e-3f);
    }
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);
    // Compared exactly: after a step the body and its transform must hold the same position, not
    // merely close ones.
    EXPECT_EQ(rb->position(), rb->transform()->position());
}

// Force and Impulse are divided by mass or inertia, while Acceleration and VelocityChange ignore
// them. Force and Acceleration are also multiplied by the step time. With 10 as input the linear
// and angular changes are 0.1 and 1 for Force, 0.2 and 0.2 for Acceleration, 5 and 50 for Impulse,
// 10 and 10 for VelocityChange.
TEST_F(Dynamics, ForceModesChangeVelocityPerTheirUnits) {
    // Mass 2 and a sphere of radius 0.5: inertia 0.4 · 2 · 0.25 = 0.2 about every axis.
    struct Case {
        ForceMode mode;
        float linear;   // velocity change from (10, 0, 0)
        float angular;  // angular velocity change from a torque of (0, 10, 0)
    } cases[] = {
        {ForceMode::Force, 10 / 2.0f * kDt, 10 / 0.2f * kDt},
        {ForceMode::Acceleration, 10 * kDt, 10 * kDt},
        {ForceMode::Impulse, 10 / 2.0f, 10 / 0.2f},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = Sphere("Ball", {0, 0, 0});
        Rigidbody* rb = Body(go, 2);
        // Gravity and angular drag would both alter the velocities, so they are off and only the
        // applied force and torque show.
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        EXPECT_NEAR(rb->inertiaTensor().x, 0.2f, 1e-5f);
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 10, 0}, c.mode);
        EXPECT_EQ(rb->velocity(), Vector3()) << "forces wait for the step";
        Step();
        // The tolerance grows with the expected value, because float error does too: about 1e-4
        // for a change of 0.1, but 0.005 for one of 50.
        EXPECT_TRUE(Near(rb->velocity(), {c.linear, 0, 0}, 1e-4f * (1 + c.linear)));
        EXPECT_TRUE(Near(rb->angularVelocity(), {0, c.angular, 0}, 1e-4f * (1 + c.angular)));
        // A second step without new input shows that the force was used up by the first and not
        // kept.
        Step();
        EXPECT_TRUE(Near(rb->velocity(), {c.linear, 0, 0}, 1e-4f * (1 + c.linear))) << "applied once";
        // The next case puts its ball at the same place, so this one has to be gone at once to
        // avoid a collision.
        DestroyImmediate(go);
    }
}

TEST_F(Dynamics, RelativeAndPositionedForces) {
    Rigidbody* rb = Body(Sphere("Ball", {0, 0, 0}), 2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // The rotation was set on the transform. A step runs before the relative forces are added, so
    // that the body has the new orientation when they are turned into world directions.
    Step();
    rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);  // local forward is world +X
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // local right is world −Z
    Step();
    EXPECT_TRUE(Near(rb->velocity(), {4, 0, 0}));
    EXPECT_TRUE(Near(rb->angularVelocity(), {0, 0, -1}));

    // A push at the top of the ball, off the centre of mass, also spins it: τ = r × F.
    Rigidbody* other = Body(Sphere("Other", {10, 0, 0}), 2);
    other->SetUseGravity(false);
    other->SetAngularDrag(0);
    // The lever arm is r = (0, 0.5, 0), so r × F = (0, 0, −0.5). Divided by the inertia 0.2 this
    // gives −2.5 rad/s about Z, and the push itself gives 1 / 2 = 0.5 m/s along X.
    other->AddForceAtPosition({1, 0, 0}, {10, 0.5f, 0}, ForceMode::Impulse);
    Step();
    EXPECT_TRUE(Near(other->velocity(), {0.5f, 0, 0}));
    EXPECT_TRUE(Near(other->angularVelocity(), {0, 0, -0.5f / 0.2f}));
}

TEST_F(Dynamics, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* nearBody = Body(Sphere("Near", {2, 0, 0}));
    Rigidbody* farBody = Body(Sphere("Far", {0, 0, 6}));
    Rigidbody* outside = Body(Sphere("Outside", {0, 20, 0}));
    for (Rigidbody* rb : {nearBody, farBody, outside}) rb->SetUseGravity(false);
    for (Rigidbody* rb : {nearBody, farBody, outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 8, 0, ForceMode::VelocityChange);
    Step();
    // The strength falls linearly to zero at the radius of 8, measured to the body's centre: 10 ·
    // (1 − 2/8) = 7.5 here and 10 · (1 − 6/8) = 2.5 for the far body. The third body is 20 m away
    // and gets nothing.
    EXPECT_TRUE(Near(nearBody->velocity(), {10 * (1 - 2 / 8.0f), 0, 0}));
    EXPECT_TRUE(Near(farBody->velocity(), {0, 0, 10 * (1 - 6 / 8.0f)}));
    EXPECT_EQ(outside->velocity(), Vector3());
}

TEST_F(Dynamics, DragSlowsButNeverReverses) {
    // The values run from light drag to extreme. With drag 1000 a plain factor of 1 − drag · dt
    // would be −19 and throw the body backwards, which is the case the sign checks are there to
    // catch.
    for (float drag : {0.5f, 10.0f, 1e3f, 1e7f}) {
        SCOPED_TRACE(drag);
        GameObject* go = Sphere("Ball", {0, 0, 0});
        Rigidbody* rb = Body(go);
        rb->SetUseGravity(false);
        rb->SetDrag(drag);
        rb->SetAngularDrag(drag);
        const Vector3 v0{10, -5, 3}, w0{2, 0, -1};
        rb->SetVelocity(v0);
        rb->SetAngularVelocity(w0);
        // Dividing by 1 + drag · dt keeps the factor between 0 and 1 however large the drag: about
        // 0.99 for 0.5, 0.83 for 10 and 0.048 for 1000.
        const float k = 1 / (1 + drag * kDt);
        Step();
        EXPECT_TRUE(Near(rb->velocity(), v0 * k, 1e-4f));
        EXPECT_TRUE(Near(rb->angularVelocity(), w0 * k, 1e-4f));
        for (int i = 0; i < 20; ++i) {
            Step();
            const Vector3 v = rb->velocity(), w = rb->angularVelocity();
            // Each component must keep the sign it has in v0 or reach zero. Zero is allowed,
            // because strong drag brings the velocity down to nothing.
            EXPECT_TRUE(v.x >= 0 && v.y <= 0 && v.z >= 0) << v.x << " " << v.y << " " << v.z;
            EXPECT_TRUE(w.x >= 0 && w.z <= 0);
        }
        DestroyImmediate(go);
    }
}

// Each case also checks the axes that are not frozen, so a freeze that holds too much fails just
// like one that holds too little.
TEST_F(Dynamics, FreezesHold) {
    struct Case {
        RigidbodyConstraints freeze;
        Vector3 still;  // 1 for a position axis that must not move
        Vector3 noSpin;  // 1 for a rotation axis that must not turn
    } cases[] = {
        {RigidbodyConstraints::FreezePositionY, {0, 1, 0}, {0, 0, 0}},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, {1, 0, 1}, {0, 0, 0}},
        {RigidbodyConstraints::FreezeRotationY, {0, 0, 0}, {0, 1, 0}},
        {RigidbodyConstraints::FreezeAll, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.freeze));
        GameObject* go = Box("Crate", {1, 2, 3});
        Rigidbody* rb = Body(go);
        rb->SetConstraints(c.freeze);
        for (int i = 0; i < 30; ++i) {
            // Force and torque have a part on each axis and are added again before each step,
            // since a force acts for one step only. A frozen axis is therefore pushed throughout.
            rb->AddForce({3, 4, -5});
            rb->AddTorque({1, 2, 3});
            Step();
        }
        const Vector3 p = rb->transform()->position();
        const Vector3 w = rb->angularVelocity();
        const Vector3 start{1, 2, 3};
        for (int axis = 0; axis < 3; ++axis) {
            if (c.still[axis] > 0) {
                EXPECT_FLOAT_EQ(p[axis], start[axis]) << "axis " << axis;
            } else {
                EXPECT_NE(p[axis], start[axis]) << "axis " << axis;
            }
            if (c.noSpin[axis] > 0) {
                // Exactly zero is expected: a frozen rotation axis must not gather even a small
                // spin.
                EXPECT_EQ(w[axis], 0) << "axis " << axis;
            } else {
                EXPECT_NE(w[axis], 0) << "axis " << axis;
            }
        }
        // With the three rotation axes frozen the orientation must stay exactly as created.
        // Rounding that crept in would show here.
        if (c.noSpin == Vector3(1, 1, 1)) {
            EXPECT_EQ(rb->transform()->rotation(), Quaternion::identity());
        }
        DestroyImmediate(go);
    }
}

TEST_F(Dynamics, KinematicBodyIgnoresForcesAndGravityButMovesWhereTold) {
    Rigidbody* rb = Body(Box("Platform", {0, 5, 0}));
    rb->SetIsKinematic(true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 100, 0}, ForceMode::Impulse);
    rb->SetVelocity({5, 5, 5});
    Step(10);
    // A tolerance of 0 makes this an exact comparison. Neither gravity nor the force, torque and
    // velocity set above may leave a trace.
    EXPECT_TRUE(Near(rb->transform()->position(), {0, 5, 0}, 0));
    EXPECT_EQ(rb->velocity(), Vector3());
    EXPECT_EQ(rb->angularVelocity(), Vector3());

    rb->MovePosition({1, 5, 0});
    EXPECT_TRUE(Near(rb->transform()->position(), {0, 5, 0}, 0)) << "moves with the step";
    Step();
    EXPECT_TRUE(Near(rb->transform()->position(), {1, 5, 0}));
    // The velocity of a kinematic body comes from its move: 1 m in one step of 0.02 s is 50 m/s.
    EXPECT_TRUE(Near(rb->velocity(), {1 / kDt, 0, 0}, 1e-2f));
    // No new target is set before this step, so the body stays where it is and its reported
    // velocity must drop back to zero.
    Step();
    EXPECT_TRUE(Near(rb->transform()->position(), {1, 5, 0}));
    EXPECT_TRUE(Near(rb->velocity(), {0, 0, 0}));
}

TEST_F(Dynamics, KinematicMoveShovesDynamicBody) {
    Ground();
    Rigidbody* pusher = Body(Box("Pusher", {-2, 0.5f, 0}));
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Body(Box("Crate", {0, 0.5f, 0}));
    Step(30);  // the crate settles
    for (int i = 1; i <= 50; ++i) {
        // Small targets of 0.05 m per step give a steady push of 2.5 m/s, ending with the pusher's
        // centre at x = 0.5.
        pusher->MovePosition({-2 + i * 0.05f, 0.5f, 0});
        Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at x = 1, so a crate in contact with it has its centre near
    // 1.5. The limit of 1.3 leaves room for some overlap.
    EXPECT_GT(crate->transform()->position().x, 1.3f);
}

TEST_F(Dynamics, TransformMovedByCodeMovesItsBody) {
    Ground();
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}));
    Step(60);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
    rb->transform()->SetPosition({10, 20, 0});
    Step();
    // Teleported, then one step of falling from rest.
    EXPECT_NEAR(rb->transform()->position().x, 10, 1e-4f);
    // The velocity is updated before the position, so the first step drops the crate by g · dt²,
    // about 0.0039 m, and not by half of that. The tolerance of 0.001 is tight enough to tell the
    // two apart.
    EXPECT_NEAR(rb->transform()->position().y, 20 - 9.81f * kDt * kDt, 1e-3f);
    EXPECT_TRUE(Physics::Raycast({10, 30, 0}, Vector3::down()));

    // Moving a parent moves the bodies under it as well.
    GameObject* root = GameObject::Create("Root");
    Rigidbody* child = Body(Box("Child", {0, 40, 0}, {1, 1, 1}, root->transform()));
    child->SetUseGravity(false);
    Step();
    // The root moves from the origin by 5 along X, so the child's world position must move by the
    // same amount although its own local position was not touched.
    root->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_TRUE(Near(child->transform()->position(), {5, 40, 0}));
    // The body is checked as well as the transform, since a body left behind would make the
    // physics disagree with the scene.
    EXPECT_TRUE(Near(child->position(), {5, 40, 0}));
}

TEST_F(Dynamics, NestedBodiesKeepTheirOwnMotion) {
    // A falling parent does not drag a dynamic child body, but does carry a kinematic one.
    Rigidbody* parent = Body(Sphere("Parent", {0, 10, 0}));
    Rigidbody* floating = Body(Box("Floating", {3, 10, 0}, {1, 1, 1}, parent->transform()));
    floating->SetUseGravity(false);
    Rigidbody* carried = Body(Box("Carried", {-3, 10, 0}, {1, 1, 1}, parent->transform()));
    carried->SetIsKinematic(true);
    Step(30);
    // The distance is measured rather than computed, so the checks on the children hold whatever
    // the exact fall. In 0.6 s it is a little under 2 m.
    const float drop = 10 - parent->transform()->position().y;
    EXPECT_GT(drop, 1);
    // The child is dynamic and has no gravity, so it must keep its world position even though its
    // parent's transform moves away beneath it.
    EXPECT_TRUE(Near(floating->transform()->position(), {3, 10, 0}));
    EXPECT_TRUE(Near(floating->position(), {3, 10, 0}));
    EXPECT_NEAR(carried->transform()->position().y, 10 - drop, 1e-3f);
    // After 30 steps the parent moves at about 5.9 m/s, or 0.12 m per step, so a limit of 0.2
    // covers a lag of one step.
    EXPECT_NEAR(carried->position().y, 10 - drop, 0.2f) << "synced before each step, so at most a step behind";
}

TEST_F(Dynamics, SettingsMadeBeforeEnableTakeEffect) {
    Rigidbody* rb;
    {
        // Inside the scope the components are not yet enabled, as the body count of 0 shows. The
        // settings have to be kept by the component and applied when the scope ends and the body
        // is made.
        BuildScope scope;
        GameObject* go = Sphere("Drone", {0, 10, 0});
        rb = go->AddComponent<Rigidbody>();
        rb->SetMass(3);
        rb->SetUseGravity(false);
        rb->SetVelocity({1, 0, 0});
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
    }
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
    Step(10);
    // Ten steps at 1 m/s make 0.2 m. The height stays at 10 only if the gravity setting was taken
    // over too.
    EXPECT_TRUE(Near(rb->transform()->position(), {10 * kDt, 10, 0}));
    // A solid sphere has inertia 0.4 · m · r², here 0.4 · 3 · 0.25 = 0.3. A body built with
    // another mass would give a different value.
    EXPECT_NEAR(rb->inertiaTensor().x, 0.4f * 3 * 0.25f, 1e-5f);
}

TEST_F(Dynamics, ZeroTimeScaleStopsTheSimulation) {
    Rigidbody* rb = Body(Sphere("Ball", {0, 10, 0}));
    Step();
    const Vector3 p = rb->transform()->position();
    // Frames keep running at time scale 0, but they must add no simulated time, so the position is
    // compared exactly after 20 of them.
    Time::SetTimeScale(0);
    Step(20);
    EXPECT_EQ(rb->transform()->position(), p);
    // Motion has to resume once the scale is back at 1, so the pause must not have stopped the
    // body for good.
    Time::SetTimeScale(1);
    Step();
    EXPECT_LT(rb->transform()->position().y, p.y);
}

TEST_F(Dynamics, GravityCanBeChanged) {
    Physics::SetGravity({0, 0, 2});
    Rigidbody* rb = Body(Sphere("Ball", {0, 0, 0}));
    Rigidbody* floating = Body(Sphere("Floating", {5, 0, 0}));
    floating->SetUseGravity(false);
    Step(10);
    // Ten steps at 2 m/s² give 0.4 m/s along Z. The absence of a Y part shows that the new vector
    // replaces the default one and is not added to it.
    EXPECT_TRUE(Near(rb->velocity(), {0, 0, 2 * 10 * kDt}));
    EXPECT_EQ(floating->velocity(), Vector3());
}

TEST_F(Dynamics, CentreOfMassFollowsTheCollidersUntilSet) {
    GameObject* go = GameObject::Create("Dumbbell");
    Box("Left", {-1, 0, 0}, {1, 1, 1}, go->transform());
    Box("Right", {3, 0, 0}, {1, 1, 1}, go->transform());
    Rigidbody* rb = Body(go, 2);
    // Two equal boxes at x = −1 and x = 3 have their common centre at (−1 + 3) / 2 = 1.
    EXPECT_TRUE(Near(rb->centerOfMass(), {1, 0, 0}));
    // Two unit cubes of 1 kg, 2 m either side of the centre: 2·(1/6 + 1·2²) about Y and Z.
    EXPECT_NEAR(rb->inertiaTensor().y, 2 * (1 / 6.0f + 4), 1e-3f);
    rb->SetCenterOfMass({3, 0, 0});
    EXPECT_TRUE(Near(rb->centerOfMass(), {3, 0, 0}));
    // The object stands unrotated at the origin, so the local and the world centre coincide here.
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), {3, 0, 0}));
    // Resetting must compute the centre from the colliders again, giving 1 as before and dropping
    // the value set by hand.
    rb->ResetCenterOfMass();
    EXPECT_TRUE(Near(rb->centerOfMass(), {1, 0, 0}));
    // A force through the centre of mass does not turn the body.
    rb->SetUseGravity(false);
    rb->AddForceAtPosition({0, 10, 0}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Step();
    EXPECT_TRUE(Near(rb->angularVelocity(), {0, 0, 0}));
    // An impulse of 10 on 2 kg gives 5 m/s.
    EXPECT_TRUE(Near(rb->velocity(), {0, 5, 0}));
}

TEST_F(Dynamics, ShapeChangesReachTheBody) {
    Ground();
    GameObject* go = Box("Crate", {0, 0.5f, 0});
    Rigidbody* rb = Body(go);
    Step(50);
    // The box grows about its centre, so its underside is suddenly 1 m below the ground's top. The
    // solver has to lift it until the centre is at half the new height, 1.5.
    go->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    Step(80);
    EXPECT_NEAR(rb->transform()->position().y, 1.5f, 0.03f);
    // Scale and collider size multiply: 3 · 0.5 = 1.5 high, so the centre comes to rest at 0.75.
    go->transform()->SetLocalScale({1, 0.5f, 1});
    Step(80);
    EXPECT_NEAR(rb->transform()->position().y, 0.75f, 0.03f);
    // Turning it into a trigger lets it fall through the ground.
    go->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Twenty steps of free fall cover about 0.82 m. That is just enough to bring the centre from
    // 0.75 to below zero.
    Step(20);
    EXPECT_LT(rb->transform()->position().y, 0);
}

TEST_F(Dynamics, RestingBodyFallsAsleepAndWakesWhenPushed) {
    Ground();
    Rigidbody* rb = Body(Box("Crate", {0, 0.5f, 0}));
    // Four seconds are far more than the crate needs to settle, which leaves time for it to fall
    // asleep.
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    const Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // The push wakes the body at once, before the next step. If it stayed asleep, the velocity
    // change might never be applied.
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    EXPECT_GT(rb->transform()->position().y, p.y);
}

}  // namespace

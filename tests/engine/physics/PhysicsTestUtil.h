// Shared fixture and builders for the physics tests: a world stepping 0.02 s per frame and shape makers.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"

namespace vk::test {

// Compares component by component and includes the limit, so a tolerance of 0 asks for equal
// values. A NaN in either vector fails, because comparisons with it are false.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << "), tolerance " << tol;
}

// One fixed step of 0.02 s per frame.
struct PhysicsFixture : ::testing::Test {
    // Serves both as the frame length given to the clock and as the step length in the tests'
    // expected values, so the two cannot drift apart.
    static constexpr float kDt = 0.02f;
    PhysicsFixture() : world(std::make_unique<VirtualClock>(kDt)) {}

    // Runs frames, not steps. The two are the same only while a frame lasts kDt and the time scale
    // is 1; with frames of 0.1 s one call runs five steps.
    void Step(int n = 1) { world.RunFrames(n); }

    // The position is set after parenting and through SetPosition, so it is a world position even
    // under a parent. The size goes to the collider, so the object's scale still multiplies it.
    // Without a Rigidbody on it or above it the box is static.
    static GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = {1, 1, 1},
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Sphere(const std::string& name, const Vector3& pos, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    // A wide static slab whose top face is at y = top.
    static GameObject* Ground(float top = 0) { return Box("Ground", {0, top - 0.5f, 0}, {50, 1, 50}); }
    // Adds the body to an object that may already have colliders, on itself or on its children.
    // The mass is set after the component was added, so it reaches a body that may already exist.
    static Rigidbody* Body(GameObject* go, float mass = 1) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }

    // The test framework builds a new fixture for each test, so a test starts with its own world.
    World world;
};

// Records every physics callback an object receives, in order.
struct ContactEvent {
    // Objects are told apart by name alone, so watched objects need distinct names within a test.
    std::string receiver;
    std::string what;
    // The name of the object holding the other collider. In a compound this is the part and not
    // the body above it.
    std::string other;
    Vector3 impulse;
    Vector3 relativeVelocity;
    int contacts = 0;
};

struct ContactLog : Component {
    std::vector<ContactEvent>* log = nullptr;
    // Trigger callbacks carry no Collision and pass null, which leaves impulse, relative velocity
    // and contact count at zero.
    void Add(const char* what, const std::string& other, const Collision* c = nullptr) {
        ContactEvent e{gameObject()->name(), what, other, {}, {}, 0};
        if (c) {
            e.impulse = c->impulse;
            e.relativeVelocity = c->relativeVelocity;
            e.contacts = c->contactCount();
        }
        log->push_back(e);
    }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.collider->gameObject()->name(), &c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider->gameObject()->name(), &c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider->gameObject()->name(), &c); }
    void OnTriggerEnter(Collider* o) override { Add("TriggerEnter", o->gameObject()->name()); }
    void OnTriggerStay(Collider* o) override { Add("TriggerStay", o->gameObject()->name()); }
    void OnTriggerExit(Collider* o) override { Add("TriggerExit", o->gameObject()->name()); }
};

inline int Count(const std::vector<ContactEvent>& log, const std::string& receiver, const std::string& what) {
    int n = 0;
    for (auto& e : log)
        if (e.receiver == receiver && e.what == what) ++n;
    return n;
}

// The receiver's events with Stay collapsed, e.g. "TriggerEnter TriggerStay TriggerExit".
inline std::string Sequence(const std::vector<ContactEvent>& log, const std::string& receiver) {
    std::string out, last;
    for (auto& e : log) {
        // Drops an event equal to the receiver's previous one, whatever its kind. Two Enter events
        // in a row would therefore look like one, so tests that need exact numbers use Count as
        // well.
        if (e.receiver != receiver || e.what == last) continue;
        out += (out.empty() ? "" : " ") + e.what;
        last = e.what;
    }
    return out;
}

}  // namespace vk::test

// The rigid body component: mass, drag, gravity, kinematic motion, freezes, forces and the body's pose and velocity.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace vk {

namespace physics_detail {
struct BodyRec;
struct Impl;
}

// Every collider on this object and on its descendants (down to the next rigid body) moves with it. The body
// exists in the physics world while the component is enabled on an active object; settings made before that
// are kept and applied when it appears. Added forces are collected and applied in the next physics step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear and angular damping: each step multiplies the velocity by 1 / (1 + drag × dt), so it slows the
    // body down but never reverses it.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // A kinematic body ignores forces, gravity and contacts; it is moved by code or by MovePosition/MoveRotation
    // and pushes dynamic bodies out of its way.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Centre of mass in the body's local frame (rotated with it, in world units). Computed from the colliders'
    // volumes until set; ResetCenterOfMass goes back to the computed one.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia (kg·m²) about the centre of mass.
    Vector3 inertiaTensor() const;
    // Mass-normalised kinetic energy below which the body may fall asleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float e);

    // Velocity of the centre of mass (m/s) and angular velocity (rad/s), in world space.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose; setting it teleports the body and its transform.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    // The force acts at a world point, so it also turns the body about its centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position` (lifted by `upwardsModifier` below it) that falls off linearly to zero at
    // `radius` from the centre of mass; a radius of 0 means no fall-off.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: reach this pose at the end of the next physics step, moving (and pushing) on the way.
    // A dynamic body is teleported instead.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend struct physics_detail::Impl;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool explicitCenterOfMass_ = false;
    Vector3 centerOfMass_;
    float sleepThreshold_ = 0.005f;
    // Velocity held while the body is not in the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;

    // Collected until the next step: linear (force N, acceleration, impulse, velocity change) and the same
    // for torques, all in world space.
    Vector3 force_, accel_, impulse_, deltaV_;
    Vector3 torque_, angAccel_, angImpulse_, deltaW_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;

    physics_detail::BodyRec* rec_ = nullptr;
};

}  // namespace vk

// Rigid body settings, pose and velocity access, and the force, torque and kinematic move requests.
#include "engine/physics/Rigidbody.h"
#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace vk {

using physics_detail::FromBt;
using physics_detail::ToBt;

// Stores body settings and, while the component is enabled, passes them to a simulated body
// reached through rec_. Without that record, setters keep values in the component and getters
// answer from those or from the transform. Mass, kinematic, constraint and sleep changes go
// through SettingsChanged, while a new centre of mass marks the record dirty for rebuilding at the
// next sync. Forces and kinematic moves are only accumulated here, for the physics step to
// consume.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

// Uses Find, not Get, so that disabling a component never creates a physics service just to remove
// a body from it.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->RemoveBody(this);
}

static void SettingsChanged(Rigidbody* rb) {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->BodySettingsChanged(rb);
}

// A body whose frame is worked out again at the next sync, which must not take itself for idle.
static void RebuildAtSync(physics_detail::BodyRec* b) {
    b->dirty = true;
    PhysicsWorld::Get().impl().recordsChanged = true;
}

void Rigidbody::SetMass(float kg) {
    kg = std::max(kg, 1e-7f);
    // Inertia is proportional to mass for a fixed shape, so it is scaled rather than recomputed:
    // going from 2 kg to 6 kg triples it. This has to happen before mass_ is overwritten, because
    // the ratio needs the old value.
    if (rec_ && mass_ > 0) rec_->inertia *= kg / mass_;
    mass_ = kg;
    SettingsChanged(this);
}

void Rigidbody::SetDrag(float d) { drag_ = std::max(d, 0.0f); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::max(d, 0.0f); }

void Rigidbody::SetUseGravity(bool value) {
    // A sleeping body is not integrated, so without waking it a change of gravity would go
    // unnoticed until something else touched it.
    if (value != useGravity_ && rec_) rec_->body->activate(true);
    useGravity_ = value;
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    SettingsChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    SettingsChanged(this);
}

Vector3 Rigidbody::centerOfMass() const {
    if (explicitCenterOfMass_) return centerOfMass_;
    if (!rec_) return {};
    // A dirty record still holds the old frame, so this getter may run a full transform sync
    // before it reads.
    if (rec_->dirty) PhysicsWorld::Get().SyncTransforms();
    return FromBt(rec_->bodyLocal.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    explicitCenterOfMass_ = true;
    centerOfMass_ = local;
    // The centre of mass is the origin of the Bullet body's frame, so changing it means rebuilding
    // that frame, not just updating a setting.
    if (rec_) RebuildAtSync(rec_);
}

void Rigidbody::ResetCenterOfMass() {
    explicitCenterOfMass_ = false;
    if (rec_) RebuildAtSync(rec_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (rec_) {
        if (rec_->dirty) PhysicsWorld::Get().SyncTransforms();
        return FromBt(rec_->body->getWorldTransform().getOrigin());
    }
    return transform()->position() + transform()->rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const {
    if (rec_) {
        if (rec_->dirty) PhysicsWorld::Get().SyncTransforms();
        return FromBt(rec_->inertia);
    }
    // With no record there are no shapes to measure, so this gives the inertia of a solid cube
    // with 1 m edges, m/6 on each axis: 12 kg gives 2.
    return Vector3::one() * (mass_ / 6.0f);
}

void Rigidbody::SetSleepThreshold(float e) {
    sleepThreshold_ = std::max(e, 0.0f);
    SettingsChanged(this);
}

Vector3 Rigidbody::velocity() const { return rec_ ? FromBt(rec_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!rec_) {
        velocity_ = v;
        return;
    }
    if (rec_->kinematic) return;
    // The linear factor zeroes the frozen axes, so a velocity set by code can't move the body
    // along them.
    rec_->body->setLinearVelocity(ToBt(v) * rec_->body->getLinearFactor());
    // Setting zero doesn't wake the body, so code that stops it every frame still lets it sleep.
    if (v != Vector3()) rec_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rec_) {
        angularVelocity_ = w;
        return;
    }
    if (rec_->kinematic) return;
    rec_->body->setAngularVelocity(ToBt(w) * rec_->body->getAngularFactor());
    if (w != Vector3()) rec_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const Vector3 com = worldCenterOfMass();
    // Rigid motion is v + w × r, with r measured from the centre of mass. With w = (0, 2, 0) and r
    // = (3, 0, 0) the turning part is (0, 0, -6).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - com);
}

// A body waiting to be rebuilt takes its pose from the transform when it is.
Vector3 Rigidbody::position() const {
    return rec_ && !rec_->dirty ? FromBt(rec_->ObjectPose().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return rec_ && !rec_->dirty ? FromBt(rec_->ObjectPose().getRotation()) : transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    // The transform is written first because Teleport receives only the record. A dirty record is
    // skipped, since its rebuild reads the transform anyway.
    if (rec_ && !rec_->dirty) PhysicsWorld::Get().impl().Teleport(rec_);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (rec_ && !rec_->dirty) PhysicsWorld::Get().impl().Teleport(rec_);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Only the latest target is kept, so a second call before the step replaces the first.
    // Position and rotation have separate flags and can be requested independently.
    if (rec_ && isKinematic_) {
        hasMovePosition_ = true;
        movePosition_ = p;
    } else {
        SetPosition(p);
    }
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (rec_ && isKinematic_) {
        hasMoveRotation_ = true;
        moveRotation_ = q;
    } else {
        SetRotation(q);
    }
}

static void Wake(physics_detail::BodyRec* rec) {
    // activate(true) forces the state even on kinematic bodies, so those have to be excluded here.
    if (rec && !rec->kinematic) rec->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    // Requests made while kinematic are dropped, not saved for when the body becomes dynamic
    // again. Each mode has its own sum because mass and the time step enter differently into each.
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        case ForceMode::Acceleration: accel_ += f; break;
        case ForceMode::Impulse: impulse_ += f; break;
        case ForceMode::VelocityChange: deltaV_ += f; break;
    }
    Wake(rec_);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        case ForceMode::Acceleration: angAccel_ += t; break;
        case ForceMode::Impulse: angImpulse_ += t; break;
        case ForceMode::VelocityChange: deltaW_ += t; break;
    }
    Wake(rec_);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    AddForce(f, mode);
    // The lever arm runs from the centre of mass to the point, so a force whose line passes
    // through the centre adds no torque.
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 com = worldCenterOfMass();
    const float distance = Vector3::Distance(com, position);
    if (radius > 0 && distance > radius) return;
    // With force 100, radius 10 and distance 4 the fall-off is 0.6, giving a push of 60. A radius
    // of 0 skips the division and keeps the full force.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the origin tilts the push upwards. It affects the direction only, as the distance
    // above uses the unmodified position.
    Vector3 dir = com - (position - Vector3::up() * upwardsModifier);
    // A body exactly at the lowered origin has no direction to normalise, so it is pushed straight
    // up.
    dir = dir.sqrMagnitude() > 0 ? dir.normalized() : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return rec_ && !rec_->kinematic && !rec_->body->isActive(); }

void Rigidbody::Sleep() {
    if (!rec_ || rec_->kinematic) return;
    // Velocities are cleared first so that the body doesn't resume its old motion when it wakes.
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    rec_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { Wake(rec_); }

}  // namespace vk

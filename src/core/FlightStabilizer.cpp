// The stabiliser's torque step: it looks ahead along the current spin so that it damps instead of overshooting.
#include "src/core/FlightStabilizer.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

void FlightStabilizer::Start() {
    if (!rigidbody) rigidbody = GetComponent<vk::Rigidbody>();
}

void FlightStabilizer::FixedUpdate() {
    vk::Rigidbody* body = rigidbody.get();
    if (!body) return;
    const vk::Vector3 spin = body->angularVelocity();
    const float angle = spin.magnitude() * 57.29578f * stability / speed;
    const vk::Vector3 predictedUp = vk::Quaternion::AngleAxis(angle, spin) * transform()->up();
    const vk::Vector3 error = vk::Vector3::Cross(predictedUp, direction);
    for (const vk::Vector3& axis : {transform()->right(), transform()->forward()}) {
        const vk::Vector3 torque = vk::Vector3::Project(error, axis);
        body->AddTorque(torque * (speed * speed), vk::ForceMode::Acceleration);
    }
}

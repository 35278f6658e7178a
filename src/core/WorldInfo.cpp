// A scene's world settings reach the physics engine when the scene starts and whenever its gravity changes.
#include "src/core/WorldInfo.h"

#include "engine/physics/Physics.h"

void WorldInfo::Start() { vk::Physics::SetGravity(gravity); }

void WorldInfo::SetGravity(const vk::Vector3& value) {
    gravity = value;
    vk::Physics::SetGravity(value);
}

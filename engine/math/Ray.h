// A half-line from an origin along a unit direction: picking rays of cameras and queries of physics.
#pragma once
#include "engine/math/Vector3.h"

namespace vk {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    constexpr Ray() = default;
    // The direction is normalised, as every consumer of a ray assumes.
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vk

// Smooth value noise for procedural textures (the sky's band, the demo planet).
#pragma once
#include "engine/math/Vector3.h"

namespace vk::Noise {

// Smooth 3D value noise in [0, 1].
float Value(const Vector3& p, int seed);
// Octaves of value noise, each twice the frequency and half the weight of the last, normalised to [0, 1].
float Fbm(Vector3 p, int octaves, int seed);

}  // namespace vk::Noise

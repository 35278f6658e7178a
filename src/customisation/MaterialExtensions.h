// Switching a standard-shader material between opaque, cut-out and blended drawing.
#pragma once
#include "engine/render/Material.h"

namespace MaterialExtensions {

enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// Writes the tag, blend factors, depth write, alpha keywords, queue and "_Mode" that the mode stands for.
void SetupBlendMode(vk::Material& material, BlendMode mode);

}  // namespace MaterialExtensions

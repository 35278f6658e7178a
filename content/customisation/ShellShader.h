// The game's own shell shader: lit like the standard one, faded by its "_Opacity" property.
#pragma once
#include "engine/render/Shader.h"

namespace shell_shader {

constexpr const char* kName = "VORNAK/Shell";
// Registers the shader on first use and returns it.
vk::Shader* Get();

}  // namespace shell_shader

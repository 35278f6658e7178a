// GLSL shared by every shader: the prelude that declares the engine's inputs, uniforms and helpers.
//
// Vertex stage: attributes vk_Vertex (location 0), vk_Normal (1), vk_TexCoord (2), vk_Color (3); uniforms
// vk_ModelView, vk_Projection, vk_NormalMatrix (view space), vk_Time (t/20, t, 2t, 3t); call
// `gl_Position = vk_ToClip(viewPosition)`, which also feeds the logarithmic depth.
// Fragment stage: write vk_FragColor and call vk_WriteDepth() on every path that does not discard.
// Helpers: vk_Lights(P, N, V, power, diffuse, specular) over the object's lights in view space,
// vk_Ambient(N), vk_Fog(colour, viewPos), vk_FogVisibility(distance).
// Material properties reach uniforms of the same name; a texture "_X" also feeds "_X_ST" (scale xy, offset zw).
#pragma once
#include <string>

namespace vk::ShaderLibrary {

// Everything after the version line, for one stage.
std::string Prelude(bool vertexStage);
// Adds the built-in shaders to the registry; idempotent.
void RegisterBuiltins();
constexpr int kMaxLights = 8;

}  // namespace vk::ShaderLibrary

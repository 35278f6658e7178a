// GLSL shared by every shader: the prelude that declares the engine's inputs, uniforms and helpers.
//
// Vertex stage: attributes vk_Vertex (location 0), vk_Normal (1), vk_TexCoord (2), vk_Color (3); uniforms
// vk_ModelView, vk_Projection, vk_NormalMatrix (view space), vk_Time (t/20, t, 2t, 3t); call
// `gl_Position = vk_ToClip(viewPosition)`, which also feeds the logarithmic depth.
// Fragment stage: write vk_FragColor and call vk_WriteDepth() on every path that does not discard.
// Helpers: vk_Lights(P, N, V, power, diffuse, specular) over the object's lights in view space,
// vk_LightSurface(albedo, gloss, metal, P, N, V, diffuse, specular, specColor) (the standard shader's lit surface),
// vk_Ambient(N), vk_Fog(colour, viewPos), vk_FogVisibility(distance).
// Material properties reach uniforms of the same name; a texture "_X" also feeds "_X_ST" (scale xy, offset zw).
#pragma once
#include <string>
#include "engine/render/Shader.h"

namespace vk::ShaderLibrary {

// Everything after the version line, for one stage.
std::string Prelude(bool vertexStage);
// Adds the built-in shaders to the registry; idempotent.
void RegisterBuiltins();
constexpr int kMaxLights = 8;

// Property makers for shader definitions (a texture's default is "white", "black" or "grey").
ShaderProperty FloatProperty(const char* name, float value);
ShaderProperty ColorProperty(const char* name, float r, float g, float b, float a);
ShaderProperty TextureProperty(const char* name, const char* defaultTexture);
// Blend factors, depth write and cull mode as the _SrcBlend, _DstBlend, _ZWrite and _Cull properties, so a
// material can change them as a standard setup does.
void AddRenderState(ShaderDefinition& d, int srcBlend, int dstBlend, int zWrite, int cull);
// A vertex stage that hands the fragment stage its view-space position and normal as v_pos and v_normal.
extern const char* const kViewPositionNormalVS;
// The standard shader's vertex stage: v_pos, v_normal, v_uv (through _MainTex_ST), v_uvEmission (through
// _EmissionMap_ST) and v_color, for lit shaders that read the same inputs.
extern const char* const kStandardVS;

}  // namespace vk::ShaderLibrary

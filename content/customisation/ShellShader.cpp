// The "VORNAK/Shell" shader: textured and lit, with emission, faded by "_Opacity" and glowing at the outline
// while it is between solid and gone (the shimmer of a shell that materialises).
#include "content/customisation/ShellShader.h"
#include "engine/render/ShaderLibrary.h"

namespace shell_shader {

namespace {

// The order of the alpha steps matters. Nearly invisible pixels are discarded first, so they
// neither draw nor write depth. The factor between is 0 at both ends and 1 at half opacity: at
// 0.25 it is 0.25 * 0.75 * 4 = 0.75. Half the rim is added to alpha, so the outline stays visible
// on a faint shell. At full opacity alpha is forced to 1, whatever the texture's alpha.
const char* kFragment = R"GLSL(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Metallic;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform float _Opacity;
uniform vec4 _RimColor;
in vec3 v_pos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uvEmission;
in vec4 v_color;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    float opacity = clamp(_Opacity, 0.0, 1.0);
    if (opacity * albedo.a < 0.004) discard;
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(-v_pos);
    vec3 diffuse, specular, specColor;
    vk_LightSurface(albedo.rgb, _Glossiness, _Metallic, v_pos, N, V, diffuse, specular, specColor);
    vec3 emission = _EmissionColor.rgb * texture(_EmissionMap, v_uvEmission).rgb;
    // The outline glows only while the shell is partly there.
    float between = opacity * (1.0 - opacity) * 4.0;
    float rim = pow(1.0 - max(dot(N, V), 0.0), 3.0) * between;
    vec3 c = vk_Fog(diffuse + specular + emission + _RimColor.rgb * rim, v_pos);
    float alpha = opacity >= 1.0 ? 1.0 : clamp(opacity * albedo.a + rim * 0.5, 0.0, 1.0);
    vk_FragColor = vec4(c, alpha);
    vk_WriteDepth();
}
)GLSL";

}  // namespace

vk::Shader* Get() {
    // A shader already registered under this name is reused, so repeated calls register it once.
    if (vk::Shader* found = vk::Shader::Find(kName)) return found;
    using namespace vk::ShaderLibrary;
    vk::ShaderDefinition d;
    d.name = kName;
    // These names must match the uniforms in kFragment. Opacity defaults to 1, so a material that
    // never sets it is solid and has no rim.
    d.properties = {ColorProperty("_Color", 1, 1, 1, 1),         TextureProperty("_MainTex", "white"),
                    FloatProperty("_Glossiness", 0.5f),          FloatProperty("_Metallic", 0.0f),
                    ColorProperty("_EmissionColor", 0, 0, 0, 1), TextureProperty("_EmissionMap", "white"),
                    FloatProperty("_Opacity", 1.0f),             ColorProperty("_RimColor", 0.55f, 0.8f, 1.0f, 1)};
    AddRenderState(d, 1, 0, 1, 2);
    // The fade tag repeats the opacity property's name, so rename both together.
    d.tags = {{"RenderType", "Opaque"}, {"FadeProperty", "_Opacity"}};
    d.vertexSource = kStandardVS;
    d.fragmentSource = kFragment;
    return vk::Shader::Register(d);
}

}  // namespace shell_shader

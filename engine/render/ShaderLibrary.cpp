// The built-in shaders (Standard, Unlit, Particles, the starfield sky) and the prelude they share.
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Shader.h"

namespace vk::ShaderLibrary {

namespace {

// Prelude puts this text in front of both stages, so shader bodies use these uniforms without
// declaring them; a second declaration in the same stage would not compile. The raw string opens
// with a line break and the stage define before it ends with one, so the define keeps a line to
// itself.
const char* kCommon = R"GLSL(
uniform mat4 vk_ModelView;
uniform mat4 vk_Projection;
uniform mat3 vk_NormalMatrix;
uniform mat4 vk_ViewToWorld;
uniform mat4 vk_InvProjection;
uniform vec4 vk_Time;
uniform float vk_LogDepthC;
// Target width and height in pixels, 1 / height, and the angle one pixel spans (radians).
uniform vec4 vk_ScreenParams;
)GLSL";

// vk_ToClip passes on 1 + clip-space w rather than its logarithm: w varies linearly over a
// triangle and the logarithm does not, so vk_WriteDepth takes the log per fragment and large
// triangles keep correct depth. A vertex stage that sets gl_Position without vk_ToClip leaves
// vk_LogZ unset, and its fragment stage must then not call vk_WriteDepth; the sky shaders below
// work that way.
const char* kVertex = R"GLSL(
layout(location = 0) in vec3 vk_Vertex;
layout(location = 1) in vec3 vk_Normal;
layout(location = 2) in vec2 vk_TexCoord;
layout(location = 3) in vec4 vk_Color;
out float vk_LogZ;
vec4 vk_ToClip(vec3 viewPos) {
    vec4 p = vk_Projection * vec4(viewPos, 1.0);
    vk_LogZ = 1.0 + p.w;
    return p;
}
)GLSL";

const char* kFragment = R"GLSL(
in float vk_LogZ;
layout(location = 0) out vec4 vk_FragColor;

// Lights of the object (directional first): VK_LIGHT_COUNT is fixed per compiled variant so the loop
// unrolls; vk_LightCount says how many of those slots hold a light (the rest are black).
#ifndef VK_LIGHT_COUNT
#define VK_LIGHT_COUNT 8
#endif
uniform int vk_LightCount;
uniform vec4 vk_LightPos[8];
uniform vec4 vk_LightColor[8];
uniform vec4 vk_LightAtten[8];
uniform vec4 vk_LightSpotDir[8];
uniform vec3 vk_AmbientSky;
uniform vec3 vk_AmbientEquator;
uniform vec3 vk_AmbientGround;
uniform vec3 vk_UpView;
uniform vec4 vk_FogColor;
uniform vec4 vk_FogParams;

// Logarithmic depth keeps metres and light years apart in one camera: log2(1 + w) / log2(1 + far). Programs
// for cameras of a narrower range are built without VK_LOG_DEPTH and keep the rasterised depth.
void vk_WriteDepth() {
#ifdef VK_LOG_DEPTH
    gl_FragDepth = vk_LogDepthC > 0.0 ? log2(vk_LogZ) * vk_LogDepthC : gl_FragCoord.z;
#endif
}

vec3 vk_Ambient(vec3 n) {
    float u = dot(n, vk_UpView);
    return u >= 0.0 ? mix(vk_AmbientEquator, vk_AmbientSky, u) : mix(vk_AmbientEquator, vk_AmbientGround, -u);
}

// 1 = no fog, 0 = all fog. VK_FOG is the scene's fog mode (0 none, 1 linear, 2 exponential, 3 squared),
// fixed per compiled variant.
#ifndef VK_FOG
#define VK_FOG 0
#endif
float vk_FogVisibility(float dist) {
#if VK_FOG == 1
    return clamp((vk_FogParams.z - dist) / max(vk_FogParams.z - vk_FogParams.y, 1e-4), 0.0, 1.0);
#elif VK_FOG == 2
    return clamp(exp2(-vk_FogParams.w * dist * 1.442695), 0.0, 1.0);
#elif VK_FOG == 3
    float f = vk_FogParams.w * dist;
    return clamp(exp2(-f * f * 1.442695), 0.0, 1.0);
#else
    return 1.0;
#endif
}

vec3 vk_Fog(vec3 c, vec3 viewPos) {
#if VK_FOG == 0
    return c;
#else
    return mix(vk_FogColor.rgb, c, vk_FogVisibility(length(viewPos)));
#endif
}

void vk_Lights(vec3 P, vec3 N, vec3 V, float power, out vec3 diffuse, out vec3 specular) {
    diffuse = vec3(0.0);
    specular = vec3(0.0);
    for (int i = 0; i < VK_LIGHT_COUNT; ++i) {
        vec4 lp = vk_LightPos[i];
        vec3 L;
        float atten = 1.0;
        if (lp.w == 0.0) {
            L = lp.xyz;
        } else {
            vec3 d = lp.xyz - P;
            float d2 = max(dot(d, d), 1e-12);
            L = d * inversesqrt(d2);
            float r2 = d2 * vk_LightAtten[i].x;
            float fade = clamp(1.0 - r2 * r2, 0.0, 1.0);
            atten = fade * fade / (1.0 + 25.0 * r2);
            if (vk_LightAtten[i].w > 0.0)
                atten *= smoothstep(vk_LightAtten[i].y, vk_LightAtten[i].z, dot(-L, vk_LightSpotDir[i].xyz));
        }
        float ndl = max(dot(N, L), 0.0);
        vec3 c = vk_LightColor[i].rgb * atten;
        diffuse += c * ndl;
        vec3 H = normalize(L + V);
        specular += c * (pow(max(dot(N, H), 0.0), power) * ndl);
    }
}

// The standard shader's surface under the object's lights and the ambient light: a diffuse part, an
// energy-conserving highlight (tighter lobes are brighter; rough surfaces also reflect less) and the
// highlight colour that metalness picks.
void vk_LightSurface(vec3 albedo, float gloss, float metal, vec3 P, vec3 N, vec3 V,
                     out vec3 diffuse, out vec3 specular, out vec3 specColor) {
    gloss = clamp(gloss, 0.0, 1.0);
    metal = clamp(metal, 0.0, 1.0);
    float power = exp2(10.0 * gloss + 1.0);
    specColor = mix(vec3(0.04), albedo, metal);
    vec3 diffColor = albedo * (1.0 - metal) * 0.96;
    vec3 ld, ls;
    vk_Lights(P, N, V, power, ld, ls);
    specular = specColor * ls * ((power + 8.0) / 8.0) * (0.25 + 0.75 * gloss);
    diffuse = diffColor * (ld + vk_Ambient(N)) + specColor * vk_Ambient(N) * gloss * 0.5;
}
)GLSL";

// ---------------------------------------------------------------- Standard

}  // namespace

// Sits outside the unnamed namespace because the header declares it extern; inside, other source
// files could not link to it. v_normal is not unit length after the matrix and interpolation, so a
// fragment stage has to normalise it, as kStandardFS does.
const char* const kStandardVS = R"GLSL(
uniform vec4 _MainTex_ST;
uniform vec4 _EmissionMap_ST;
out vec3 v_pos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uvEmission;
out vec4 v_color;
void main() {
    vec4 vp = vk_ModelView * vec4(vk_Vertex, 1.0);
    v_pos = vp.xyz;
    v_normal = vk_NormalMatrix * vk_Normal;
    v_uv = vk_TexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_uvEmission = vk_TexCoord * _EmissionMap_ST.xy + _EmissionMap_ST.zw;
    v_color = vk_Color;
    gl_Position = vk_ToClip(vp.xyz);
}
)GLSL";

namespace {

// Both discards come before the lighting, so dropped fragments cost little. Back faces flip the
// normal, which lights surfaces drawn without culling from either side. With _ALPHAPREMULTIPLY_ON
// only the diffuse part fades with alpha, and alpha rises by the reflectivity: alpha 0.5 with a
// highlight colour of 0.04 becomes 1 - 0.5 * 0.96 = 0.52. With none of the three keywords alpha is
// forced to 1, whatever the texture holds.
const char* kStandardFS = R"GLSL(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Metallic;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform float _Cutoff;
in vec3 v_pos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uvEmission;
in vec4 v_color;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef _ALPHATEST_ON
    if (albedo.a < _Cutoff) discard;
#endif
#if defined(_ALPHABLEND_ON) && !defined(_ALPHAPREMULTIPLY_ON)
    // A fully faded fragment shows nothing, not even a highlight: skip its lighting.
    if (albedo.a < 0.004) discard;
#endif
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
    vec3 V = normalize(-v_pos);
    vec3 diffuse, specular, specColor;
    vk_LightSurface(albedo.rgb, _Glossiness, _Metallic, v_pos, N, V, diffuse, specular, specColor);
    float alpha = albedo.a;
#ifdef _ALPHAPREMULTIPLY_ON
    diffuse *= alpha;
    alpha = 1.0 - (1.0 - alpha) * (1.0 - dot(specColor, vec3(0.3333)));
#endif
    vec3 emission = _EmissionColor.rgb * texture(_EmissionMap, v_uvEmission).rgb;
    vec3 c = vk_Fog(diffuse + specular + emission, v_pos);
#if !defined(_ALPHABLEND_ON) && !defined(_ALPHAPREMULTIPLY_ON) && !defined(_ALPHATEST_ON)
    alpha = 1.0;
#endif
    vk_FragColor = vec4(c, alpha);
    vk_WriteDepth();
}
)GLSL";

// ---------------------------------------------------------------- Unlit and particles

const char* kSimpleVS = R"GLSL(
uniform vec4 _MainTex_ST;
out vec3 v_pos;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 vp = vk_ModelView * vec4(vk_Vertex, 1.0);
    v_pos = vp.xyz;
    v_uv = vk_TexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = vk_Color;
    gl_Position = vk_ToClip(vp.xyz);
}
)GLSL";

// Fog changes the colour only and alpha passes through, so the blend factors of the material still
// decide how the result is combined with the target.
const char* kUnlitColorFS = R"GLSL(
uniform vec4 _Color;
in vec3 v_pos;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = _Color * v_color;
    vk_FragColor = vec4(vk_Fog(c.rgb, v_pos), c.a);
    vk_WriteDepth();
}
)GLSL";

// The cutoff tests the product of texture, tint and vertex alpha, not the texture alone: an opaque
// texel under a tint alpha of 0.4 is discarded at the default cutoff of 0.5. Unlit/Transparent
// uses the same source, so alpha must reach the output unchanged.
const char* kUnlitTextureFS = R"GLSL(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Cutoff;
in vec3 v_pos;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef _ALPHATEST_ON
    if (c.a < _Cutoff) discard;
#endif
    vk_FragColor = vec4(vk_Fog(c.rgb, v_pos), c.a);
    vk_WriteDepth();
}
)GLSL";

// The tint doubles, so the default grey tint leaves the texture as it is.
const char* kParticleAdditiveFS = R"GLSL(
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec3 v_pos;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = 2.0 * v_color * _TintColor * texture(_MainTex, v_uv);
    // Added light fades out in fog rather than turning fog-coloured.
#if VK_FOG != 0
    c.rgb *= vk_FogVisibility(length(v_pos));
#endif
    vk_FragColor = c;
    vk_WriteDepth();
}
)GLSL";

// The factor 2 applies to alpha as well: a texel alpha of 0.6 with tint alpha 0.5 and vertex alpha
// 1 stays 0.6. Here fog tints the colour and keeps alpha, unlike the additive version, because a
// blended particle covers what lies behind it.
const char* kParticleAlphaFS = R"GLSL(
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec3 v_pos;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = 2.0 * v_color * _TintColor * texture(_MainTex, v_uv);
    vk_FragColor = vec4(vk_Fog(c.rgb, v_pos), c.a);
    vk_WriteDepth();
}
)GLSL";

// ---------------------------------------------------------------- starfield sky
// Sky shaders draw on the sky dome round the camera: vk_Vertex is the direction, vk_ModelView turns it
// into the view (no translation) and vk_TexCoord is its place in the cube atlas.

const char* kSkyVS = R"GLSL(
out vec2 v_uv;
out vec3 v_dir;
void main() {
    v_uv = vk_TexCoord;
    v_dir = vk_Vertex;
    // At the far plane (depth 1), behind everything that drew before.
    gl_Position = (vk_Projection * vec4(mat3(vk_ModelView) * vk_Vertex, 1.0)).xyww;
}
)GLSL";

// Reads level 0 explicitly, so no mip level is picked from the screen-space derivatives of v_uv.
// vk_WriteDepth is left out on purpose: kSkyVS does not set vk_LogZ, and the rasterised far-plane
// depth has to stand.
const char* kStarfieldFS = R"GLSL(
uniform sampler2D _BandTex;
uniform vec4 _Tint;
uniform float _Exposure;
in vec2 v_uv;
in vec3 v_dir;
void main() {
    vec3 band = textureLod(_BandTex, v_uv, 0.0).rgb;
    vk_FragColor = vec4(band * _Exposure * _Tint.rgb, 1.0);
}
)GLSL";

// Stars are triangles round their directions, a few pixels wide whatever the resolution: vk_Normal.x is the
// radius of the star's disc in pixels, vk_TexCoord the corner in units of it (the disc is the triangle's
// incircle), vk_Color the star's light.
const char* kStarsVS = R"GLSL(
uniform float _StarBrightness;
uniform float _StarSize;
out vec2 v_corner;
out vec3 v_light;
void main() {
    vec4 c = vk_Projection * vec4(mat3(vk_ModelView) * vk_Vertex, 1.0);
    c.xy += vk_TexCoord * (vk_Normal.x * _StarSize * 2.0) / vk_ScreenParams.xy * c.w;
    v_corner = vk_TexCoord;
    v_light = vk_Color.rgb * _StarBrightness;
    gl_Position = c.xyww;
}
)GLSL";

// The falloff is (1 - r^2)^3: full light at the centre, about 0.42 at half the radius and 0 at the
// edge. The triangle's corners reach beyond the disc, where r^2 is above 1; without the max, r^2 =
// 2 would give a negative light of -1.
const char* kStarsFS = R"GLSL(
in vec2 v_corner;
in vec3 v_light;
void main() {
    // Close to a Gaussian that reaches zero at the disc's edge.
    float k = max(0.0, 1.0 - dot(v_corner, v_corner));
    vk_FragColor = vec4(v_light * (k * k * k), 1.0);
}
)GLSL";

// Short names for the tables below.
constexpr auto& F = FloatProperty;
// References to functions that the header declares and this file defines further down; binding
// them needs only the declaration. The unnamed namespace keeps such short names from clashing
// elsewhere.
constexpr auto& C = ColorProperty;
constexpr auto& T = TextureProperty;
constexpr auto& AddState = AddRenderState;

}  // namespace

// Goes through vk_ToClip, so a fragment stage paired with it may call vk_WriteDepth. It reads only
// the position and normal attributes, and v_normal still needs normalising per fragment.
const char* const kViewPositionNormalVS = R"GLSL(
out vec3 v_pos;
out vec3 v_normal;
void main() {
    vec4 vp = vk_ModelView * vec4(vk_Vertex, 1.0);
    v_pos = vp.xyz;
    v_normal = vk_NormalMatrix * vk_Normal;
    gl_Position = vk_ToClip(vp.xyz);
}
)GLSL";

// A single number travels in x of the Vector4 and the other three components are zero.
ShaderProperty FloatProperty(const char* name, float value) {
    return {name, ShaderPropertyType::Float, Vector4(value, 0, 0, 0), ""};
}
// Components go into the vector in r, g, b, a order without clamping, so values above 1 are kept.
ShaderProperty ColorProperty(const char* name, float r, float g, float b, float a) {
    return {name, ShaderPropertyType::Color, Vector4(r, g, b, a), ""};
}
// The default is passed on as a name and not looked up here, so a misspelt name goes unnoticed at
// this point.
ShaderProperty TextureProperty(const char* name, const char* defaultTexture) {
    return {name, ShaderPropertyType::Texture, Vector4(), defaultTexture};
}

// Appends to the list and does not look for entries of the same name. Call it once per definition,
// after the properties have been assigned: a later assignment would drop the four entries, and a
// second call would leave two of each.
void AddRenderState(ShaderDefinition& d, int srcBlend, int dstBlend, int zWrite, int cull) {
    d.properties.push_back(FloatProperty("_SrcBlend", static_cast<float>(srcBlend)));
    d.properties.push_back(FloatProperty("_DstBlend", static_cast<float>(dstBlend)));
    d.properties.push_back(FloatProperty("_ZWrite", static_cast<float>(zWrite)));
    d.properties.push_back(FloatProperty("_Cull", static_cast<float>(cull)));
}

// The order matters: the stage define first, then the common uniforms, then the stage's own text,
// which uses them. Defines that pick a variant (VK_LIGHT_COUNT, VK_FOG, VK_LOG_DEPTH) have to
// stand before this text, because the helpers are preprocessed here; one placed after it comes too
// late to change them. The shader body follows, as it calls the helpers. Wrapping the first
// literal in std::string makes the + operators join text, since two char pointers cannot be added.
std::string Prelude(bool vertexStage) {
    return std::string(vertexStage ? "#define VK_VERTEX\n" : "#define VK_FRAGMENT\n") + kCommon +
           (vertexStage ? kVertex : kFragment);
}

// Fills one definition at a time and hands it to Shader::Register. Two definitions start as copies
// of an earlier one, so their order in the function matters: a change to Unlit/Texture or
// Particles/Additive also reaches the copy wherever the copy does not replace the field.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made while registration is running returns at once instead of
    // registering everything twice.
    done = true;

    ShaderDefinition standard;
    standard.name = "Standard";
    // The defaults cancel out: white texture times white colour leaves the vertex colour, and the
    // black emission colour makes the white emission map add nothing. Setting _EmissionColor alone
    // therefore makes the whole surface glow evenly.
    standard.properties = {C("_Color", 1, 1, 1, 1), T("_MainTex", "white"), F("_Cutoff", 0.5f),
                           F("_Glossiness", 0.5f), F("_GlossMapScale", 1.0f), F("_Metallic", 0.0f),
                           C("_EmissionColor", 0, 0, 0, 1), T("_EmissionMap", "white"), F("_Mode", 0.0f)};
    AddState(standard, 1, 0, 1, 2);
    // These must match the #ifdef names in kStandardFS exactly. They change only the GLSL; blend
    // factors and depth write come from the properties added above, so a material that turns on
    // blending has to set both. _ALPHAPREMULTIPLY_ON also turns off the early discard of
    // _ALPHABLEND_ON, because its highlight is not scaled by alpha and still shows on a faded
    // surface.
    standard.keywords = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};
    standard.tags = {{"RenderType", "Opaque"}};
    standard.vertexSource = kStandardVS;
    standard.fragmentSource = kStandardFS;
    Shader::Register(standard);

    ShaderDefinition unlitColor;
    unlitColor.name = "Unlit/Color";
    unlitColor.properties = {C("_Color", 1, 1, 1, 1)};
    AddState(unlitColor, 1, 0, 1, 2);
    unlitColor.tags = {{"RenderType", "Opaque"}};
    unlitColor.vertexSource = kSimpleVS;
    unlitColor.fragmentSource = kUnlitColorFS;
    Shader::Register(unlitColor);

    ShaderDefinition unlitTexture;
    unlitTexture.name = "Unlit/Texture";
    unlitTexture.properties = {T("_MainTex", "white"), C("_Color", 1, 1, 1, 1), F("_Cutoff", 0.5f)};
    AddState(unlitTexture, 1, 0, 1, 2);
    unlitTexture.keywords = {"_ALPHATEST_ON"};
    unlitTexture.tags = {{"RenderType", "Opaque"}};
    unlitTexture.vertexSource = kSimpleVS;
    unlitTexture.fragmentSource = kUnlitTextureFS;
    Shader::Register(unlitTexture);

    // The copy carries over both stage sources and the _ALPHATEST_ON keyword; what differs is set
    // below.
    ShaderDefinition unlitTransparent = unlitTexture;
    unlitTransparent.name = "Unlit/Transparent";
    unlitTransparent.renderQueue = RenderQueue::Transparent;
    // Assigned afresh because the copied list already ends with the render state of Unlit/Texture;
    // appending to it would leave two entries each for _SrcBlend, _DstBlend, _ZWrite and _Cull.
    unlitTransparent.properties = {T("_MainTex", "white"), C("_Color", 1, 1, 1, 1), F("_Cutoff", 0.5f)};
    // Depth write is 0 so that a see-through surface does not hide what is drawn behind it later.
    AddState(unlitTransparent, 5, 10, 0, 2);
    unlitTransparent.tags = {{"RenderType", "Transparent"}};
    Shader::Register(unlitTransparent);

    ShaderDefinition additive;
    additive.name = "Particles/Additive";
    additive.renderQueue = RenderQueue::Transparent;
    additive.properties = {C("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), T("_MainTex", "white")};
    AddState(additive, 5, 1, 0, 0);
    additive.tags = {{"RenderType", "Transparent"}};
    additive.vertexSource = kSimpleVS;
    additive.fragmentSource = kParticleAdditiveFS;
    Shader::Register(additive);

    // Keeps the queue, tags and vertex stage of the additive shader; the fragment source and the
    // destination blend factor are the real differences.
    ShaderDefinition alpha = additive;
    alpha.name = "Particles/Alpha Blended";
    // Replaces the copied list, render state included, before AddState appends the new one.
    alpha.properties = {C("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), T("_MainTex", "white")};
    AddState(alpha, 5, 10, 0, 0);
    alpha.fragmentSource = kParticleAlphaFS;
    Shader::Register(alpha);

    ShaderDefinition sky;
    sky.name = "Skybox/Starfield";
    sky.renderQueue = RenderQueue::Background;
    sky.skybox = true;
    // _Exposure scales the band before output: a texel of 0.5 leaves the shader as 0.7 under a
    // white tint. _StarBrightness and _StarSize have the same names and defaults as in
    // Skybox/Stars, whose vertex stage reads them.
    sky.properties = {C("_Tint", 1, 1, 1, 1), T("_BandTex", "milkyband"), F("_Exposure", 1.4f),
                      F("_StarBrightness", 1.0f), F("_StarSize", 1.0f), F("_StarDensity", 1.0f)};
    sky.tags = {{"RenderType", "Background"}};
    // Writing w into z puts every vertex at depth exactly 1 after the divide. Against a depth
    // buffer cleared to 1 it shows only if the depth test accepts equal values.
    sky.vertexSource = kSkyVS;
    sky.fragmentSource = kStarfieldFS;
    Shader::Register(sky);

    ShaderDefinition stars;
    stars.name = "Skybox/Stars";
    stars.renderQueue = RenderQueue::Background;
    stars.skybox = true;
    // With _StarSize 1, a radius of 1.5 pixels on a target 1920 wide becomes an offset of 1.5 * 2
    // / 1920, as clip space is 2 units across. kStarsVS multiplies it by w to cancel the
    // perspective divide, so stars keep their pixel size at any field of view.
    stars.properties = {F("_StarBrightness", 1.0f), F("_StarSize", 1.0f)};
    AddState(stars, 1, 1, 0, 0);
    stars.tags = {{"RenderType", "Background"}};
    stars.vertexSource = kStarsVS;
    stars.fragmentSource = kStarsFS;
    Shader::Register(stars);
}

}  // namespace vk::ShaderLibrary

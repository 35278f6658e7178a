// The planet surface and atmosphere shaders, the planet mesh levels and the component that picks them.
#include "content/universe/PlanetShading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/universe/PlanetMaps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace universe_content {

namespace {

// Where a direction of the body falls on its map: u in two readings (one wraps at 180 degrees, the other
// at 0, so the fragment stage can take whichever does not wrap across its pixel) and v. Longitude grows
// from +Z toward -X (the places' convention); maps start at 180 degrees west.
const char* kMapPlace = R"GLSL(
vec3 MapPlace(vec3 d) {
    float u = 0.5 - atan(d.x, d.z) * 0.15915494;
    return vec3(u, fract(u + 0.5) - 0.5, 0.5 + asin(clamp(d.y, -1.0, 1.0)) * 0.31830989);
}
)GLSL";

// The object-space direction reaches the fragment stage, which lays the normal by it: the surface is a true
// sphere whatever the tessellation. The map's place comes from the vertices.
const char* kSurfaceVS = R"GLSL(
out vec3 v_pos;
out vec3 v_dir;
out vec3 v_map;
void main() {
    vec4 vp = vk_ModelView * vec4(vk_Vertex, 1.0);
    v_pos = vp.xyz;
    v_dir = vk_Vertex;
    v_map = MapPlace(normalize(vk_Vertex));
    gl_Position = vk_ToClip(vp.xyz);
}
)GLSL";

const char* kSurfaceFS = R"GLSL(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _NightTex;
uniform sampler2D _CloudTex;
uniform vec4 _NightColor;
uniform float _Glossiness;
uniform float _OceanGloss;
uniform vec4 _HazeColor;
uniform vec4 _SunsetColor;
uniform float _HazeDensity;
uniform float _HazeGrazing;
in vec3 v_pos;
in vec3 v_dir;
in vec3 v_map;
// The reading of u that does not wrap across the pixel, so that mip selection sees no jump at the seam.
vec2 Unwrapped(vec3 place) {
    return vec2(fwidth(place.x) <= fwidth(place.y) + 1e-6 ? place.x : place.y, place.z);
}
void main() {
    vec3 d = normalize(v_dir);
    // Triangles are small against the map's cells away from the poles, so the vertices' place will do;
    // round a pole every triangle spans a wide sweep of longitude, so there it is worked out by pixel.
    vec2 uv = Unwrapped(abs(d.y) < 0.93 ? v_map : MapPlace(d));
    vec4 ground = texture(_MainTex, uv) * _Color;
    // Cloud maps are white cloud over a pale sea colour: only the whitest part is cloud.
    float cloud = smoothstep(0.3, 0.9, texture(_CloudTex, uv).r);
    vec3 N = normalize(vk_NormalMatrix * d);
    vec3 V = normalize(-v_pos);
    vec3 ld, ls;
    vk_Lights(v_pos, N, V, 48.0, ld, ls);
    vec3 albedo = mix(ground.rgb, vec3(0.93, 0.94, 0.96), cloud);
    // Open water is bluer than it is red: there the sun glints.
    float water = clamp((ground.b - ground.r) * 4.0, 0.0, 1.0) * _OceanGloss * (1.0 - cloud);
    vec3 specular = ls * (water * 0.5 + 0.03 * _Glossiness);
    float daylight = dot(ld, vec3(0.3333));
    vec3 night = vec3(0.0);
    // Most of a lit disc has no use for the lights' map.
    if (daylight < 0.12)
        night = texture(_NightTex, uv).rgb * _NightColor.rgb * (1.0 - smoothstep(0.0, 0.12, daylight)) *
                (1.0 - 0.8 * cloud);
    vec3 c = albedo * (ld + vk_Ambient(N)) + specular + night;
    if (_HazeDensity > 0.0) {
        // The air between the eye and the ground: the same law as the shell's past the outline, so the
        // two meet there without a step.
        float mu = max(dot(N, V), 0.0);
        float haze = 1.0 - exp(-_HazeDensity / (mu + 2.0 / _HazeGrazing));
        vec3 L = vk_LightPos[0].w == 0.0 ? vk_LightPos[0].xyz : normalize(vk_LightPos[0].xyz - v_pos);
        float sun = dot(N, L);
        vec3 tint = mix(_SunsetColor.rgb, _HazeColor.rgb, smoothstep(-0.1, 0.2, sun));
        c = c * (1.0 - haze) + tint * vk_LightColor[0].rgb * (smoothstep(-0.2, 0.2, sun) * haze);
    }
    vk_FragColor = vec4(vk_Fog(c, v_pos), 1.0);
    vk_WriteDepth();
}
)GLSL";

// The air past the outline is drawn on a ring that faces the eye and covers only the band between the
// planet's outline and the shell's, whatever the distance: the air over the disc is the surface shader's.
// The ring's uv say where a vertex goes (u: inner or outer edge, v: the angle round).
const char* kAtmosphereVS = R"GLSL(
uniform float _PlanetRatio;
out vec3 v_pos;
void main() {
    vec3 C = (vk_ModelView * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float shell = length(vk_ModelView[0].xyz) * 0.5;
    float R = shell * _PlanetRatio;
    float d = length(C);
    vec3 ahead = C / d;
    vec3 side = normalize(cross(ahead, abs(ahead.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 up = cross(side, ahead);
    float a = vk_TexCoord.y * 6.2831853;
    // The inner edge reaches a little into the disc, so that the two overlap under antialiasing.
    float radius = vk_TexCoord.x < 0.5 ? R * 0.995 : shell;
    // In the plane of the planet's outline, at the angle the edge is seen at.
    float plane = max(d - R * R / d, 1e-3 * d);
    float rho = plane * tan(asin(min(radius / d, 0.9999)));
    vec3 p = ahead * plane + (side * cos(a) + up * sin(a)) * rho;
    v_pos = p;
    gl_Position = vk_ToClip(p);
}
)GLSL";

// Each pixel works out how much air lies along its ray (an exponential atmosphere: through the whole shell
// past the outline, down to the ground just inside it), so the glow is thickest at the limb, meets the
// ground without a step, and hides what lies behind as real air does.
const char* kAtmosphereFS = R"GLSL(
uniform vec4 _Color;
uniform vec4 _SunsetColor;
uniform float _Density;
uniform float _PlanetRatio;
in vec3 v_pos;
void main() {
    vec3 C = (vk_ModelView * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float shell = length(vk_ModelView[0].xyz) * 0.5;
    float R = shell * _PlanetRatio;
    float H = (shell - R) / 7.0;
    vec3 D = normalize(v_pos);
    float along = dot(C, D);
    vec3 closest = D * along;
    float b = length(C - closest);
    // The slant path through the air at grazing incidence, in scale heights' worth of vertical air.
    float grazing = sqrt(6.2831853 * R / H);
    float depth;
    vec3 P;
    if (b < R && along > 0.0) {
        P = D * (along - sqrt(R * R - b * b));
        float mu = max(dot(normalize(P - C), -D), 0.0);
        // Over the ground the surface draws the air itself: the ring only fills in up to the true outline,
        // fading from nothing at its inner edge, which must not show.
        depth = _Density / (mu + 2.0 / grazing) * smoothstep(R * 0.995, R, b);
    } else {
        P = closest;
        depth = _Density * grazing * exp(-max(b - R, 0.0) / H);
    }
    vec3 up = normalize(P - C);
    vec3 L = vk_LightPos[0].w == 0.0 ? vk_LightPos[0].xyz : normalize(vk_LightPos[0].xyz - P);
    float sun = dot(up, L);
    float lit = smoothstep(-0.2, 0.2, sun);
    vec3 tint = mix(_SunsetColor.rgb, _Color.rgb, smoothstep(-0.1, 0.2, sun));
    float alpha = 1.0 - exp(-depth);
    vk_FragColor = vec4(tint * vk_LightColor[0].rgb * (lit * alpha), alpha);
    vk_WriteDepth();
}
)GLSL";

vk::Shader* SurfaceShader() {
    if (vk::Shader* s = vk::Shader::Find("Planet/Surface")) return s;
    vk::ShaderLibrary::RegisterBuiltins();
    vk::ShaderDefinition d;
    d.name = "Planet/Surface";
    d.properties = {vk::ShaderLibrary::ColorProperty("_Color", 1, 1, 1, 1),
                    vk::ShaderLibrary::TextureProperty("_MainTex", "white"),
                    vk::ShaderLibrary::TextureProperty("_NightTex", "black"),
                    vk::ShaderLibrary::TextureProperty("_CloudTex", "black"),
                    vk::ShaderLibrary::ColorProperty("_NightColor", 1.0f, 0.85f, 0.6f, 1),
                    vk::ShaderLibrary::FloatProperty("_Glossiness", 0.1f),
                    vk::ShaderLibrary::FloatProperty("_OceanGloss", 0),
                    vk::ShaderLibrary::ColorProperty("_HazeColor", 0.3f, 0.55f, 1.0f, 1),
                    vk::ShaderLibrary::ColorProperty("_SunsetColor", 1.0f, 0.45f, 0.2f, 1),
                    vk::ShaderLibrary::FloatProperty("_HazeDensity", 0),
                    vk::ShaderLibrary::FloatProperty("_HazeGrazing", 1)};
    d.tags = {{"RenderType", "Opaque"}};
    d.vertexSource = std::string(kMapPlace) + kSurfaceVS;
    d.fragmentSource = std::string(kMapPlace) + kSurfaceFS;
    return vk::Shader::Register(d);
}

vk::Shader* AtmosphereShader() {
    if (vk::Shader* s = vk::Shader::Find("Planet/Atmosphere")) return s;
    vk::ShaderLibrary::RegisterBuiltins();
    vk::ShaderDefinition d;
    d.name = "Planet/Atmosphere";
    d.renderQueue = vk::RenderQueue::Transparent;
    d.properties = {vk::ShaderLibrary::ColorProperty("_Color", 0.3f, 0.55f, 1.0f, 1),
                    vk::ShaderLibrary::ColorProperty("_SunsetColor", 1.0f, 0.45f, 0.2f, 1),
                    vk::ShaderLibrary::FloatProperty("_Density", 0.25f),
                    vk::ShaderLibrary::FloatProperty("_PlanetRatio", 0.985f)};
    // Premultiplied over what is behind, no depth write, both faces (the ring is turned by the shader).
    vk::ShaderLibrary::AddRenderState(d, static_cast<int>(vk::BlendFactor::One),
                                      static_cast<int>(vk::BlendFactor::OneMinusSrcAlpha), 0, 0);
    d.tags = {{"RenderType", "Transparent"}};
    d.vertexSource = kAtmosphereVS;
    d.fragmentSource = kAtmosphereFS;
    return vk::Shader::Register(d);
}

constexpr std::array<int, 5> kLevels = {6, 12, 24, 48, 96};

struct BodyLook {
    const char* body;
    AtmosphereLook air;
};

const BodyLook kAir[] = {
    {"Earth", {{0.32f, 0.56f, 1.0f, 1}, {1.0f, 0.42f, 0.18f, 1}, 0.12f, 0.015f}},
    {"Venus", {{0.95f, 0.85f, 0.6f, 1}, {0.9f, 0.55f, 0.25f, 1}, 0.6f, 0.02f}},
    {"Mars", {{0.85f, 0.6f, 0.45f, 1}, {0.4f, 0.55f, 0.9f, 1}, 0.08f, 0.012f}},
    {"Titan", {{0.95f, 0.65f, 0.3f, 1}, {0.7f, 0.4f, 0.15f, 1}, 0.8f, 0.08f}},
};

}  // namespace

std::shared_ptr<vk::Material> PlanetSurfaceMaterial(const std::string& bodyName) {
    const PlanetMaps& maps = MapsOf(bodyName);
    auto m = std::make_shared<vk::Material>(SurfaceShader());
    m->name = bodyName + " Surface";
    m->SetMainTexture(maps.day);
    if (maps.night) m->SetTexture("_NightTex", maps.night);
    if (maps.clouds) m->SetTexture("_CloudTex", maps.clouds);
    if (bodyName == "Earth") m->SetFloat("_OceanGloss", 1);
    return m;
}

const AtmosphereLook* AtmosphereOf(const std::string& bodyName) {
    for (const BodyLook& b : kAir)
        if (bodyName == b.body) return &b.air;
    return nullptr;
}

namespace {

// A ring of quads whose vertices the atmosphere shader places; the positions only give the renderer
// bounds as large as the shell, for culling.
std::shared_ptr<vk::Mesh> AtmosphereRing() {
    static const std::shared_ptr<vk::Mesh> ring = [] {
        constexpr int kSegments = 128;
        std::vector<vk::Vector3> vertices, normals;
        std::vector<vk::Vector2> uv;
        std::vector<std::uint32_t> triangles;
        for (int i = 0; i <= kSegments; ++i) {
            const float v = static_cast<float>(i) / kSegments;
            vertices.push_back(vk::Vector3(std::cos(v * 6.2831853f), 0, std::sin(v * 6.2831853f)) * 0.5f);
            vertices.push_back(vk::Vector3(0, i % 2 ? 0.5f : -0.5f, 0));
            normals.insert(normals.end(), 2, vk::Vector3::up());
            uv.push_back({0, v});
            uv.push_back({1, v});
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const std::uint32_t a = 2 * i;
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        auto mesh = std::make_shared<vk::Mesh>("Atmosphere Ring");
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }();
    return ring;
}

}  // namespace

vk::GameObject* AddAtmosphere(vk::GameObject* planet, const AtmosphereLook& look) {
    const float shell = 1.0f + look.height;
    // The surface shader draws the air over the disc.
    if (auto* surface = planet->GetComponent<vk::MeshRenderer>(); surface && surface->sharedMaterial()) {
        vk::Material& m = *surface->sharedMaterial();
        m.SetColor("_HazeColor", look.color);
        m.SetColor("_SunsetColor", look.sunsetColor);
        m.SetFloat("_HazeDensity", look.density);
        // The shader's scale height is a seventh of the shell's: the grazing path is sqrt(2π R / H).
        m.SetFloat("_HazeGrazing", std::sqrt(6.2831853f * 7.0f / look.height));
    }
    vk::GameObject* air = vk::GameObject::Create("Atmosphere", planet->transform());
    auto material = std::make_shared<vk::Material>(AtmosphereShader());
    material->name = planet->name() + " Atmosphere";
    material->SetColor("_Color", look.color);
    material->SetColor("_SunsetColor", look.sunsetColor);
    material->SetFloat("_Density", look.density);
    material->SetFloat("_PlanetRatio", 1.0f / shell);
    vk::AddMeshRenderer(air, AtmosphereRing(), material);
    air->transform()->SetLocalScale(vk::Vector3(shell, shell, shell));
    air->SetLayer(planet->layer());
    return air;
}

std::shared_ptr<vk::Mesh> PlanetMesh(int segments) {
    static std::array<std::shared_ptr<vk::Mesh>, kLevels.size()> meshes;
    size_t i = 0;
    while (i + 1 < kLevels.size() && kLevels[i] < segments) ++i;
    if (!meshes[i]) meshes[i] = vk::Meshes::CubeSphere(0.5f, kLevels[i]);
    return meshes[i];
}

int SphereDetail::SegmentsFor(double radius, double distance, float fieldOfView, int pixelHeight) {
    if (radius <= 0 || pixelHeight <= 0) return kLevels.front();
    if (distance <= radius * 1.0001) return kLevels.back();
    // A chord of angle a stands r·a²/8 inside the circle; seen at the outline's distance that must stay
    // within half a pixel. A cube sphere's widest cell spans about 1.2 × (90° / segments).
    constexpr double kHalfPixel = 0.5;
    const double toOutline = std::sqrt(distance * distance - radius * radius);
    const double pixelAngle = fieldOfView * 0.017453292519943295 / pixelHeight;
    const double chord = std::sqrt(8.0 * kHalfPixel * pixelAngle * toOutline / radius);
    const double needed = 1.2 * 1.5707963267948966 / std::max(chord, 1e-6);
    for (int level : kLevels)
        if (level >= needed) return level;
    return kLevels.back();
}

void SphereDetail::Start() {
    filter_ = gameObject()->GetComponent<vk::MeshFilter>();
    LateUpdate();
}

void SphereDetail::LateUpdate() {
    vk::RenderSystem* render = vk::RenderSystem::Find();
    if (!filter_ || !render) return;
    const vk::Transform* t = transform();
    const vk::Vector3 centre = t->position();
    const vk::Vector3 scale = t->lossyScale();
    const double radius = 0.5 * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const unsigned layerBit = 1u << gameObject()->layer();
    int wanted = kLevels.front();
    for (vk::Camera* camera : render->cameras()) {
        if (!camera->isActiveAndEnabled() || !(camera->cullingMask & layerBit) || camera->orthographic) continue;
        const double distance = (camera->transform()->position() - centre).magnitude();
        wanted = std::max(wanted, SegmentsFor(radius, distance, camera->fieldOfView, camera->pixelHeight()));
    }
    if (wanted == segments_) return;
    segments_ = wanted;
    filter_->sharedMesh = PlanetMesh(wanted);
}

}  // namespace universe_content

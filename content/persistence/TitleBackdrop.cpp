// The title backdrop: procedural planet and moon textures, the starfield sky and the slow turn.
#include "content/persistence/TitleBackdrop.h"
#include <cmath>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace {

// Turns its object about its own up axis.
class SlowSpin : public vk::Component {
public:
    float degreesPerSecond = 2;
    void Update() override { transform()->Rotate(vk::Vector3(0, degreesPerSecond * vk::Time::deltaTime(), 0)); }
};

// Smooth value noise on a sphere point, a few octaves: continents, ridges, cloud bands.
float Hash(int x, int y, int z) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}
float Smooth(float t) { return t * t * (3 - 2 * t); }
float ValueNoise(float x, float y, float z) {
    int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z));
    float fx = Smooth(x - ix), fy = Smooth(y - iy), fz = Smooth(z - iz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d) c[a][b][d] = Hash(ix + a, iy + b, iz + d);
    float x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx);
    float x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}
float Fbm(vk::Vector3 p, int octaves) {
    float sum = 0, amp = 0.5f, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(p.x * freq, p.y * freq, p.z * freq);
        freq *= 2.03f;
        amp *= 0.5f;
    }
    return sum;
}

vk::Color Mix(const vk::Color& a, const vk::Color& b, float t) {
    t = vk::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Equirectangular texture: u round the equator, v from the south pole up, as the sphere maps it.
// The pixels are computed once per run (the noise is costly); each scene load gets its own texture.
template <class Shade>
std::shared_ptr<vk::Texture2D> SphereTexture(int width, int height, std::vector<vk::Color>& pixels, Shade shade) {
    auto tex = std::make_shared<vk::Texture2D>(width, height, true);
    if (!pixels.empty()) {
        tex->SetPixels(pixels);
        tex->Apply();
        return tex;
    }
    pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const float lat = (float(y) + 0.5f) / height * 3.14159265f - 1.5707963f;
        for (int x = 0; x < width; ++x) {
            const float lon = (float(x) + 0.5f) / width * 6.2831853f;
            const vk::Vector3 p(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            pixels[size_t(y) * width + x] = shade(p, lat);
        }
    }
    tex->SetPixels(pixels);
    tex->Apply();
    return tex;
}

vk::Color OceanWorld(const vk::Vector3& p, float lat) {
    const float h = Fbm(p * 2.2f + vk::Vector3(3.1f, 0.7f, 5.3f), 6);
    const float clouds = Fbm(vk::Vector3(p.x * 3, p.y * 7, p.z * 3) + vk::Vector3(11, 2, 7), 5);
    const float polar = std::fabs(lat) / 1.5707963f;
    vk::Color c;
    if (h < 0.5f) {
        c = Mix({0.02f, 0.07f, 0.22f, 1}, {0.05f, 0.26f, 0.48f, 1}, (h - 0.3f) / 0.2f);
    } else {
        const float land = (h - 0.5f) / 0.25f;
        c = Mix({0.16f, 0.36f, 0.14f, 1}, {0.5f, 0.42f, 0.28f, 1}, land);
        c = Mix(c, {0.85f, 0.83f, 0.8f, 1}, (land - 0.9f) * 3);
    }
    c = Mix(c, {0.93f, 0.96f, 1.0f, 1}, (polar - 0.8f) * 6);
    return Mix(c, {0.96f, 0.97f, 1.0f, 1}, (clouds - 0.55f) * 4);
}

vk::Color GreyMoon(const vk::Vector3& p, float) {
    const float h = Fbm(p * 4.0f + vk::Vector3(1, 9, 4), 5);
    const float maria = Fbm(p * 1.3f + vk::Vector3(7, 3, 2), 3);
    vk::Color c = Mix({0.33f, 0.32f, 0.31f, 1}, {0.72f, 0.7f, 0.67f, 1}, h * 1.4f - 0.2f);
    return Mix(c, {0.22f, 0.22f, 0.23f, 1}, (maria - 0.55f) * 5);
}

// A thin shell of air: brightest at the limb, lit from the sun's side, added over the planet and the sky.
vk::Shader* AtmosphereShader() {
    if (vk::Shader* s = vk::Shader::Find("Title/Atmosphere")) return s;
    vk::ShaderDefinition d;
    d.name = "Title/Atmosphere";
    d.renderQueue = vk::RenderQueue::Transparent;
    d.properties = {vk::ShaderLibrary::ColorProperty("_Color", 0.35f, 0.62f, 1.0f, 1),
                    vk::ShaderLibrary::FloatProperty("_Power", 3)};
    // Added over the planet and the sky, no depth write, back faces culled.
    vk::ShaderLibrary::AddRenderState(d, 1, 1, 0, 2);
    d.tags = {{"RenderType", "Transparent"}};
    d.vertexSource = vk::ShaderLibrary::kViewPositionNormalVS;
    d.fragmentSource = R"GLSL(
uniform vec4 _Color;
uniform float _Power;
in vec3 v_pos;
in vec3 v_normal;
void main() {
    vec3 N = normalize(v_normal);
    vec3 V = normalize(-v_pos);
    float rim = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), _Power);
    vec3 ld, ls;
    vk_Lights(v_pos, N, V, 8.0, ld, ls);
    float lit = clamp(dot(ld, vec3(0.3333)) * 1.6 + 0.04, 0.0, 1.2);
    vk_FragColor = vec4(_Color.rgb * rim * lit, 1.0);
    vk_WriteDepth();
}
)GLSL";
    return vk::Shader::Register(d);
}

vk::GameObject* Sphere(const std::string& name, float diameter, std::shared_ptr<vk::Texture2D> texture, float gloss) {
    vk::GameObject* go = vk::GameObject::Create(name);
    auto material = std::make_shared<vk::Material>("Standard");
    material->SetTexture("_MainTex", std::move(texture));
    material->SetFloat("_Glossiness", gloss);
    vk::AddMeshRenderer(go, vk::Meshes::Sphere(0.5f, 96, 48), material);
    go->transform()->SetLocalScale(vk::Vector3(diameter, diameter, diameter));
    return go;
}

}  // namespace

void TitleBackdrop::Build() {
    static std::vector<vk::Color> planetPixels, moonPixels;
    vk::GameObject* cameraObject = vk::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<vk::Camera>();
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 500;
    camera->clearFlags = vk::CameraClearFlags::Skybox;
    cameraObject->transform()->SetPosition({0, 0, -10});

    auto sky = std::make_shared<vk::Material>("Skybox/Starfield");
    sky->SetFloat("_StarDensity", 1.4f);
    sky->SetFloat("_StarBrightness", 1.2f);
    vk::RenderSettings::SetSkybox(sky);
    vk::RenderSettings::SetAmbientMode(vk::AmbientMode::Flat);
    vk::RenderSettings::SetAmbientSkyColor({0.035f, 0.04f, 0.06f, 1});

    vk::GameObject* sun = vk::GameObject::Create("Sunlight");
    auto* light = sun->AddComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.3f;
    sun->transform()->SetEulerAngles({15, -80, 0});

    // A horizon in the lower left, so the title and the panels sit over open space; tilted like a real world.
    vk::GameObject* pivot = vk::GameObject::Create("Planet");
    pivot->transform()->SetPosition({-4.0f, -5.0f, 0});
    pivot->transform()->SetEulerAngles({0, 0, -18});
    vk::GameObject* planet = Sphere("Surface", 9.2f, SphereTexture(1024, 512, planetPixels, OceanWorld), 0.25f);
    planet->transform()->SetParent(pivot->transform(), false);
    planet->AddComponent<SlowSpin>()->degreesPerSecond = 3;
    vk::GameObject* air = vk::GameObject::Create("Atmosphere", pivot->transform());
    vk::AddMeshRenderer(air, vk::Meshes::Sphere(0.5f, 96, 48), std::make_shared<vk::Material>(AtmosphereShader()));
    air->transform()->SetLocalScale(vk::Vector3(9.7f, 9.7f, 9.7f));

    vk::GameObject* moon = Sphere("Moon", 0.8f, SphereTexture(256, 128, moonPixels, GreyMoon), 0.05f);
    moon->transform()->SetPosition({4.6f, 2.9f, 6});
    moon->AddComponent<SlowSpin>()->degreesPerSecond = 5;
}

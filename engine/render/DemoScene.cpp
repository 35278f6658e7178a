// The stand-in scene: procedural planet, clouds, atmosphere glow and moon, sun with a flare, orbit camera.
#include "engine/render/DemoScene.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Quality.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Noise.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Window.h"

namespace vk {

namespace {

// u runs round the equator from +Z toward -X, v from the south pole up: the sphere builder's mapping.
Vector3 SphereDir(float u, float v) {
    // u = 0.25 and v = 0.5 give longitude 90 and latitude 0 degrees, so the direction is (-1, 0,
    // 0); v = 0 gives (0, -1, 0). The result has unit length, which lets callers read y as the
    // sine of the latitude.
    const float lon = u * 2 * Mathf::PI, lat = (v - 0.5f) * Mathf::PI;
    return {-std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

std::shared_ptr<Texture2D> PlanetTexture(int w, int h) {
    auto tex = std::make_shared<Texture2D>(w, h, true);
    tex->name = "demo planet";
    const Color deep(0.02f, 0.07f, 0.20f), shallow(0.05f, 0.22f, 0.38f), sand(0.62f, 0.56f, 0.40f);
    const Color green(0.16f, 0.32f, 0.12f), dry(0.45f, 0.36f, 0.22f), rock(0.38f, 0.34f, 0.31f), ice(0.92f, 0.94f, 0.97f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset samples texel centres, so the first and last columns don't
            // repeat the same longitude at the seam.
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            const Vector3 d = SphereDir(u, v);
            // Noise is taken at the 3D direction instead of at u and v, so the texture closes
            // without a seam and doesn't pinch at the poles.
            const float e = Noise::Fbm(d * 1.8f + Vector3(3, 7, 1), 6, 11);
            const float moist = Noise::Fbm(d * 3.1f, 4, 23);
            // This is the sine of the latitude without its sign, from 0 at the equator to 1 at
            // either pole, not an angle.
            const float lat = std::fabs(d.y);
            Color c;
            const float sea = 0.52f;
            if (e < sea) {
                // Water brightens as e rises from 0.36 to 0.52; e = 0.44 is halfway between deep
                // and shallow.
                c = Mix(deep, shallow, Mathf::Clamp01((e - 0.36f) / (sea - 0.36f)));
            } else {
                // k runs from 0 at the shore to 1 at e = 0.72. Sand is gone by k = 0.25, and rock
                // starts at k = 0.6 and is complete at 1. Low moisture and high latitude both push
                // green toward dry.
                const float k = Mathf::Clamp01((e - sea) / 0.2f);
                c = Mix(sand, Mix(green, dry, Mathf::Clamp01((0.55f - moist) * 3.0f + lat * 0.3f)), Mathf::Clamp01(k * 4));
                c = Mix(c, rock, Mathf::Clamp01((k - 0.6f) * 2.5f));
            }
            // Noise of 0.5 puts the ice edge at 0.80, and other values shift it to make a ragged
            // outline. The blend below reaches full ice 0.04 beyond that edge.
            const float cap = 0.80f + 0.08f * (Noise::Fbm(d * 6.0f, 3, 5) - 0.5f) * 2;
            if (lat > cap) c = Mix(c, ice, Mathf::Clamp01((lat - cap) * 25));
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> CloudTexture(int w, int h) {
    auto tex = std::make_shared<Texture2D>(w, h, true);
    tex->name = "demo clouds";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector3 d = SphereDir((x + 0.5f) / w, (y + 0.5f) / h);
            // Cloud bands follow latitude a little, as weather does.
            const Vector3 q = d * 2.6f + Vector3(0, d.y * 2.0f, 0);
            const float n = Noise::Fbm(q, 6, 77);
            // Noise up to 0.46 leaves clear sky, and cover is complete from about 0.75. The colour
            // stays white even where alpha is 0, so filtering doesn't darken cloud edges.
            const float a = Mathf::Clamp01((n - 0.46f) * 3.5f);
            tex->SetPixel(x, y, Color(1, 1, 1, a * 0.95f));
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> MoonTexture(int w, int h) {
    auto tex = std::make_shared<Texture2D>(w, h, true);
    tex->name = "demo moon";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector3 d = SphereDir((x + 0.5f) / w, (y + 0.5f) / h);
            const float n = Noise::Fbm(d * 4.0f, 5, 91);
            const float maria = Mathf::Clamp01((Noise::Fbm(d * 1.3f, 3, 93) - 0.5f) * 4);
            // With n at 0.5 the grey is 0.55 outside the dark patches and 0.37 where maria is 1.
            const float g = 0.55f + 0.35f * (n - 0.5f) - 0.18f * maria;
            tex->SetPixel(x, y, Color(g, g * 0.98f, g * 0.95f));
        }
    tex->Apply();
    return tex;
}

// A glow round the planet: bright at the limb, fading to nothing at the shell's edge and over the disc.
Shader* AtmosphereShader() {
    // The shader is registered under its name once, and later scene builds find and share it.
    if (Shader* s = Shader::Find("Demo/Atmosphere")) return s;
    ShaderDefinition d;
    d.name = "Demo/Atmosphere";
    d.renderQueue = RenderQueue::Transparent;
    d.properties = {ShaderLibrary::ColorProperty("_Color", 0.35f, 0.62f, 1.0f, 1.0f),
                    ShaderLibrary::FloatProperty("_Inner", 0.92f)};
    // Added over what is behind it, no depth write, back faces culled.
    ShaderLibrary::AddRenderState(d, 1, 1, 0, 2);
    d.vertexSource = ShaderLibrary::kViewPositionNormalVS;
    // Both glow branches give 1 where b equals _Inner, so no ring shows at the join. Outward the
    // glow falls to 0 at b = 1, the shell's edge; inward it decays exponentially over the disc.
    d.fragmentSource = R"GLSL(
uniform vec4 _Color;
uniform float _Inner;
in vec3 v_pos;
in vec3 v_normal;
void main() {
    vec3 N = normalize(v_normal);
    vec3 V = normalize(-v_pos);
    float c = clamp(dot(N, V), 0.0, 1.0);
    // Distance of the view ray from the centre, in shell radii.
    float b = sqrt(1.0 - c * c);
    float glow = b > _Inner ? pow(1.0 - (b - _Inner) / (1.0 - _Inner), 2.0) : exp((b - _Inner) * 9.0);
    vec3 L = vk_LightCount > 0 ? normalize(vk_LightPos[0].xyz) : vec3(0.0, 1.0, 0.0);
    float lit = clamp(dot(N, L) * 1.1 + 0.25, 0.0, 1.0);
    // Air scatters forward: a backlit limb glows, warmer where the light grazes it.
    float forward = pow(max(dot(-V, L), 0.0), 6.0) * smoothstep(-0.35, 0.1, dot(N, L));
    vec3 colour = _Color.rgb * lit + vec3(1.0, 0.75, 0.55) * forward * 3.0;
    vk_FragColor = vec4(colour * (glow * _Color.a), 1.0);
    vk_WriteDepth();
}
)GLSL";
    return Shader::Register(std::move(d));
}

std::shared_ptr<Mesh> DetailSphere() {
    // The segment count is asked for on every call, so DemoDetail can call this again after a
    // quality change. Half as many rings suffice because latitude spans half the angle of
    // longitude.
    const int seg = RenderQuality::SphereSegments();
    return Meshes::Sphere(1.0f, seg, seg / 2);
}

GameObject* Ball(const char* name, Transform* parent, float radius, std::shared_ptr<Material> m, MeshRenderer** out = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // The mesh has radius 1, so the scale is the radius. A child ball's radius is therefore in
    // units of its parent's: 1.012 under the planet means 1.012 planet radii.
    go->transform()->SetLocalScale(Vector3(radius, radius, radius));
    MeshRenderer* r = AddMeshRenderer(go, DetailSphere(), std::move(m));
    if (out) *out = r;
    return go;
}

}  // namespace

// Builds the scene in dependency order: the planet comes before the camera that orbits it, the
// sphere list is gathered after the last ball, and the occlusion test is added once flare and
// planet both exist. Global ambient light and fog settings are overwritten too.
DemoScene BuildDemoScene(const DemoSceneOptions& o) {
    DemoScene s;
    const bool fine = RenderQuality::level() >= 3;
    // Twice as wide as high, since longitude covers 360 degrees and latitude 180; texels are then
    // square at the equator.
    const int tw = fine ? 1024 : 512, th = tw / 2;

    RenderSettings::SetAmbientMode(AmbientMode::Flat);
    RenderSettings::SetAmbientLight(Color(0.018f, 0.02f, 0.03f));
    RenderSettings::SetFog(false);

    s.root = GameObject::Create("Demo");
    Transform* root = s.root->transform();

    // The sun stands off to the right and a little behind the planet, so the first view shows a wide crescent.
    GameObject* sunGo = GameObject::Create("Sun", root);
    const Vector3 toSun = Vector3(0.95f, 0.22f, 0.35f).normalized();
    // A directional light shines along its forward axis, so it faces away from the sun's
    // direction. DemoFlareOcclusion negates forward to get that direction back.
    sunGo->transform()->SetRotation(Quaternion::LookRotation(-toSun));
    s.sun = sunGo->AddComponent<Light>();
    s.sun->type = LightType::Directional;
    s.sun->color = Color(1.0f, 0.96f, 0.9f);
    s.sun->intensity = 1.15f;
    auto* flare = sunGo->AddComponent<LensFlare>();
    flare->brightness = 0.9f;
    flare->color = Color(1.0f, 0.9f, 0.75f);

    // Planet, with its clouds and glow as children so that they turn with it.
    GameObject* pivot = GameObject::Create("Planet Pivot", root);
    // The tilt sits on a separate pivot because DemoSpin keeps changing the planet's own rotation.
    pivot->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 18));
    auto ground = std::make_shared<Material>(Shader::Find("Standard"));
    ground->name = "Demo Ground";
    ground->SetTexture("_MainTex", PlanetTexture(tw, th));
    ground->SetFloat("_Glossiness", 0.35f);
    s.planet = Ball("Planet", pivot->transform(), s.planetRadius, ground);
    s.planet->AddComponent<DemoSpin>()->degreesPerSecond = 1.5f;

    // Clouds use the standard shader's fade mode, the blend setup a fading shell uses.
    auto clouds = std::make_shared<Material>(Shader::Find("Standard"));
    clouds->name = "Demo Clouds";
    clouds->SetTexture("_MainTex", CloudTexture(tw, th));
    clouds->SetFloat("_Glossiness", 0.1f);
    clouds->SetFloat("_Mode", 2);
    clouds->SetOverrideTag("RenderType", "Transparent");
    // Source alpha weighs cloud against ground, so the densest texel, at 0.95, still lets 5
    // percent through. Depth writes are off so that the cloud shell can't hide transparent
    // surfaces drawn after it.
    clouds->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
    clouds->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    clouds->SetInt("_ZWrite", 0);
    clouds->EnableKeyword("_ALPHABLEND_ON");
    clouds->SetRenderQueue(3000);
    GameObject* cloudGo = Ball("Clouds", s.planet->transform(), 1.012f, clouds);
    // As a child the cloud shell already turns with the planet; this spin is the drift relative to
    // the ground.
    cloudGo->AddComponent<DemoSpin>()->degreesPerSecond = 0.6f;

    auto atmo = std::make_shared<Material>(AtmosphereShader());
    atmo->name = "Demo Atmosphere";
    const float shell = 1.07f;
    // The planet's limb measured in shell radii, 1 / 1.07 or about 0.935. It must follow the shell
    // size, or the brightest part of the glow leaves the limb.
    atmo->SetFloat("_Inner", 1.0f / shell);
    Ball("Atmosphere", s.planet->transform(), shell, atmo);

    // A moon on a tilted orbit.
    GameObject* orbit = GameObject::Create("Moon Orbit", root);
    orbit->transform()->SetLocalRotation(Quaternion::Euler(8, -95, 0));
    // The spin turns the empty parent, which carries the moon round a circle of radius 2.6.
    orbit->AddComponent<DemoSpin>()->degreesPerSecond = 4.0f;
    auto moonMat = std::make_shared<Material>(Shader::Find("Standard"));
    moonMat->name = "Demo Moon";
    moonMat->SetTexture("_MainTex", MoonTexture(tw / 2, th / 2));
    moonMat->SetFloat("_Glossiness", 0.15f);
    GameObject* moon = Ball("Moon", orbit->transform(), 0.22f, moonMat);
    moon->transform()->SetLocalPosition(Vector3(0, 0, 2.6f));

    auto* detail = s.root->AddComponent<DemoDetail>();
    std::vector<MeshFilter*> filters;
    // This must run after the last Ball call, since a sphere added later would miss the mesh
    // rebuild on quality changes.
    s.root->GetComponentsInChildren<MeshFilter>(filters, true);
    for (auto* f : filters) detail->spheres.push_back(f);

    GameObject* camGo = GameObject::Create("Main Camera", root);
    camGo->SetTag("MainCamera");
    s.camera = camGo->AddComponent<Camera>();
    s.camera->fieldOfView = 50;
    s.camera->nearClipPlane = 0.05f;
    s.camera->farClipPlane = 1000;
    s.camera->clearFlags = CameraClearFlags::Skybox;
    camGo->AddComponent<FlareLayer>();
    auto* orbitCam = camGo->AddComponent<DemoOrbit>();
    orbitCam->target = s.planet->transform();
    // The option is given in planet radii, while DemoOrbit works in world units.
    orbitCam->distance = o.distance * s.planetRadius;
    orbitCam->yaw = o.yaw;
    orbitCam->pitch = o.pitch;
    orbitCam->autoOrbit = o.autoOrbit;
    // Places the camera at once, so its position is already right before the first LateUpdate.
    orbitCam->Apply();

    auto* occ = camGo->AddComponent<DemoFlareOcclusion>();
    occ->flare = flare;
    occ->planet = s.planet->transform();
    // Slightly larger than the ground sphere, so the flare goes out just before the sun's centre
    // reaches the limb.
    occ->radius = s.planetRadius * 1.01f;
    return s;
}

void DemoOrbit::OnEnable() {
    // The callback captures this, so OnDisable has to unsubscribe with the stored token before the
    // component goes away.
    token_ = Window::sdlEvents().Subscribe([this](const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) dragging_ = true;
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) dragging_ = false;
                break;
            case SDL_MOUSEMOTION:
                if (dragging_) {
                    yaw += e.motion.xrel * 0.3f;
                    // Stopping at 85 degrees keeps the view direction off the vertical, where
                    // LookAt would have no clear up direction.
                    pitch = Mathf::Clamp(pitch + e.motion.yrel * 0.3f, -85.0f, 85.0f);
                    idleSeconds = 0;
                }
                break;
            case SDL_MOUSEWHEEL:
                // Zoom is proportional: one notch up multiplies the distance by 0.9, two by 0.81,
                // and a notch down divides by 0.9.
                distance = Mathf::Clamp(distance * std::pow(0.9f, static_cast<float>(e.wheel.y)), minDistance, maxDistance);
                idleSeconds = 0;
                break;
            default: break;
        }
    });
}

void DemoOrbit::OnDisable() { Window::sdlEvents().Unsubscribe(token_); }

void DemoOrbit::Apply() {
    if (!target) return;
    const Vector3 c = target->position();
    const Quaternion q = Quaternion::Euler(pitch, yaw, 0);
    // With yaw and pitch 0 and distance 3, the camera sits 3 units behind the target on -Z,
    // looking along +Z.
    transform()->SetPosition(c + q * Vector3(0, 0, -distance));
    transform()->LookAt(c);
}

void DemoOrbit::LateUpdate() {
    // Idle time is unscaled, so it keeps counting when game time is slowed or stopped, while the
    // orbit itself moves with scaled time. Dragging or zooming resets it, which holds the
    // automatic orbit off for 2 seconds.
    idleSeconds += Time::unscaledDeltaTime();
    if (autoOrbit && idleSeconds > 2.0f) yaw += autoSpeed * Time::deltaTime();
    Apply();
}

void DemoSpin::Update() { transform()->Rotate(axis, degreesPerSecond * Time::deltaTime()); }

void DemoFlareOcclusion::LateUpdate() {
    if (!flare || !planet) return;
    // The flare and its light share one object, so the light gives the sun's direction.
    const Light* light = flare->GetComponent<Light>();
    if (!light) return;
    // Ray from the camera toward the sun against the planet's sphere.
    const Vector3 o = transform()->position(), d = -light->transform()->forward();
    const Vector3 oc = planet->position() - o;
    // Distance along the ray to the point nearest the planet's centre, which relies on d having
    // unit length. For oc = (0, 0, 5) and d = (0, 0, 1) it is 5 with a miss of 0, so the sun is
    // hidden; with d reversed it is -5, the planet is behind and the flare stays.
    const float along = Vector3::Dot(oc, d);
    const float miss = (oc - d * along).sqrMagnitude();
    const bool hidden = along > 0 && miss < radius * radius;
    // The two flags are equal only when the flare is in the wrong state, so SetEnabled runs on
    // changes and not every frame.
    if (flare->enabled() == hidden) flare->SetEnabled(!hidden);
}

void DemoDetail::OnEnable() {
    // The level argument is ignored because DetailSphere fetches the segment count itself. Null
    // entries are skipped, and each remaining filter gets a newly requested mesh.
    token_ = Quality::changed().Subscribe([this](int) {
        for (auto& f : spheres)
            if (f) f->sharedMesh = DetailSphere();
    });
}

void DemoDetail::OnDisable() { Quality::changed().Unsubscribe(token_); }

}  // namespace vk

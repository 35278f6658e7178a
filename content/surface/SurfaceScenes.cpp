// The surface scenes of the Earth, the Moon and Mars: a few square kilometres of noise-shaped ground under a sky
// that suits the body, the body's world settings, three monuments for the quick hop, and a floating origin.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Noise.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "src/core/PatronMonument.h"
#include "src/core/WorldInfo.h"
#include "src/customisation/CamouflageArea.h"
#include "src/effects/SurfaceSky.h"
#include "src/universe/FloatingOrigin.h"

namespace {

using vk::Color;
using vk::GameObject;
using vk::Vector3;

// The ground rays of the vessel look only at this layer.
constexpr int kTerrainLayer = 20;
// Turns a table of surface descriptions into loadable scenes. One static object registers a loader
// for each row, and Build runs when a loader is called. Build makes the ground first, because the
// world info and the monuments take their heights from it, then sets up the light, the fog and
// ambient settings, the optional sky and the floating origin. What belongs to the landscape hangs
// under SceneRoot, the transform handed to FloatingOrigin, while the sun and the sky dome stand
// outside it.
constexpr float kTerrainSize = 3000;
// Samples along one side: 161 samples enclose 160 cells, each 3000 / 160 = 18.75 units wide. The
// height array, the ground texture and the terrain mesh all index by this number.
constexpr int kResolution = 161;

// GroundTexture blends low to high by height, lays slope over steep ground, and finally adds speck
// where the mottling noise is strong.
struct Palette {
    Color low, high, slope, speck;
};

// A place given relative to the centre of the terrain. Build finds the height itself and passes
// the function an object that already stands there, so the parts use coordinates local to it.
struct MonumentSpot {
    float x, z;
    std::function<void(GameObject*)> build;
};

// One row of the table in Surfaces(). The rows are filled by position, so adding, removing or
// moving a field means changing every row in the same way.
struct Surface {
    const char* scene;
    int buildIndex;
    // World settings.
    float gravity, pressure, temperature;
    // The fog switch and the two distances go to WorldInfo only; Build gives the render settings
    // just the fog mode and colour.
    bool fog;
    float fogStart, fogEnd;
    Color fogColor;
    // Sky: no dome leaves the black of space above.
    bool sky;
    // Read only when sky is true, so a row without a dome can leave them empty.
    Color zenith, horizon, below;
    // Light.
    Color sunColor;
    float sunIntensity;
    Vector3 sunAngles;
    Color ambient;
    // Ground.
    float heightScale;
    // Fixes the whole landscape: the crater positions and the rolling noise use it directly, the
    // ridges use seed + 1 and the mottling seed + 7.
    int seed;
    float ridges;  // 0 rolling hills, 1 sharp ridges
    int craters;
    Palette palette;
    std::vector<MonumentSpot> monuments;
};

// Each call makes a new material, so parts meant to share one are given the same pointer.
std::shared_ptr<vk::Material> Lit(const char* name, const Color& color, float gloss = 0.2f) {
    auto material = std::make_shared<vk::Material>("Standard");
    material->name = name;
    material->SetColor(color);
    material->SetFloat("_Glossiness", gloss);
    return material;
}

// Position, angles and scale are local to the parent, so a monument's parts move with it.
GameObject* Part(GameObject* parent, const char* name, std::shared_ptr<vk::Mesh> mesh, std::shared_ptr<vk::Material> m,
                 const Vector3& position, const Vector3& euler = {}, const Vector3& scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(scale);
    vk::AddMeshRenderer(go, std::move(mesh), std::move(m));
    return go;
}

// ---- Monuments (our own designs, built from primitives) ----

// A slim needle of pale stone with a lit lantern at its tip.
void LanternNeedle(GameObject* at) {
    auto stone = Lit("Needle Stone", Color(0.82f, 0.8f, 0.74f, 1));
    Part(at, "Plinth", vk::Meshes::Box({4, 1, 4}), stone, {0, 0.5f, 0});
    // Centred at 11 and 20 tall, the needle runs from the plinth's top at y = 1 up to 21, just
    // inside the lantern.
    Part(at, "Needle", vk::Meshes::Cylinder(0.7f, 20, 12), stone, {0, 11, 0});
    // Unlit, so the lantern keeps its full colour whatever the sun does.
    auto lantern = std::make_shared<vk::Material>("Unlit/Color");
    lantern->name = "Lantern";
    lantern->SetColor(Color(1.0f, 0.85f, 0.45f, 1));
    Part(at, "Lantern", vk::Meshes::Sphere(1.1f, 16, 8), lantern, {0, 21.5f, 0});
    auto* light = GameObject::Create("Lantern Light", at->transform());
    light->transform()->SetLocalPosition({0, 21.5f, 0});
    auto* lamp = light->AddComponent<vk::Light>();
    lamp->color = Color(1.0f, 0.8f, 0.5f, 1);
    lamp->range = 40;
}

// Two leaning pillars that meet under a flat capstone.
void LeaningGate(GameObject* at) {
    auto stone = Lit("Gate Stone", Color(0.55f, 0.5f, 0.46f, 1));
    // The opposite tilts lean the tops inward: a top's centre shifts by 4.5 * sin(8°), about 0.63,
    // from 3 to about 2.37 off the middle. It rises to about 8.76, a little into the capstone,
    // whose underside is at 8.5.
    Part(at, "Left Pillar", vk::Meshes::Box({1.6f, 9, 1.6f}), stone, {-3, 4.3f, 0}, {0, 0, -8});
    Part(at, "Right Pillar", vk::Meshes::Box({1.6f, 9, 1.6f}), stone, {3, 4.3f, 0}, {0, 0, 8});
    Part(at, "Capstone", vk::Meshes::Box({9, 1.4f, 2.4f}), stone, {0, 9.2f, 0});
}

// A ring of seven low drums of stone round a flat hearth.
void DrumRing(GameObject* at) {
    auto stone = Lit("Drum Stone", Color(0.62f, 0.6f, 0.56f, 1));
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 7;
        // The heights repeat as 1.6, 1.85 and 2.1 while the centre stays at 0.8, so a taller drum
        // also reaches deeper: the 2.1 one runs from -0.25 to 1.85.
        Part(at, "Drum", vk::Meshes::Cylinder(0.9f, 1.6f + 0.25f * static_cast<float>(i % 3), 14), stone,
             {7 * std::cos(a), 0.8f, 7 * std::sin(a)});
    }
    Part(at, "Hearth", vk::Meshes::Cylinder(2.2f, 0.3f, 20), Lit("Hearth", Color(0.3f, 0.28f, 0.26f, 1)), {0, 0.15f, 0});
}

// A thin mast holding a tilted reflector, with a little equipment box at its foot.
void ReflectorMast(GameObject* at) {
    auto metal = Lit("Mast Metal", Color(0.78f, 0.78f, 0.8f, 1), 0.7f);
    Part(at, "Mast", vk::Meshes::Cylinder(0.18f, 9, 10), metal, {0, 4.5f, 0});
    // Scaling flattens the unit-radius sphere into a dish 6 across and 0.7 thick, which is then
    // tilted by 35 degrees.
    Part(at, "Reflector", vk::Meshes::Sphere(1, 24, 12), metal, {0, 9.2f, 0.4f}, {-35, 0, 0}, {3, 0.35f, 3});
    Part(at, "Box", vk::Meshes::Box({1.4f, 0.9f, 1}), Lit("Box Gold", Color(0.85f, 0.68f, 0.3f, 1), 0.8f), {1.2f, 0.45f, 0});
}

// A glassy half-sphere that catches the light.
void GlassBlister(GameObject* at) {
    // Centred on the ground line, so only the upper half shows; the slightly wider collar covers
    // the joint.
    Part(at, "Blister", vk::Meshes::Sphere(2.5f, 32, 16), Lit("Blister", Color(0.55f, 0.75f, 0.85f, 1), 0.95f), {0, 0, 0});
    Part(at, "Collar", vk::Meshes::Cylinder(2.7f, 0.4f, 28), Lit("Collar", Color(0.4f, 0.4f, 0.42f, 1), 0.5f), {0, 0.2f, 0});
}

// A cairn: stones stacked smaller and smaller, each a little off the one below.
void Cairn(GameObject* at) {
    auto stone = Lit("Cairn Stone", Color(0.5f, 0.34f, 0.25f, 1));
    float y = 0;
    for (int i = 0; i < 6; ++i) {
        const float r = 1.6f - 0.22f * static_cast<float>(i);
        // The centre rises by 0.8 r before each stone and 0.55 r after it, while a flattened stone
        // is only 0.7 r high from its centre, so neighbours overlap. The first stone has r = 1.6,
        // its centre at 1.28 and its top at 2.4; the second has r = 1.38, its centre at about 3.26
        // and its underside at about 2.3.
        y += r * 0.8f;
        Part(at, "Stone", vk::Meshes::Sphere(r, 14, 8), stone, {0.2f * static_cast<float>(i % 2 ? 1 : -1), y, 0}, {},
             {1, 0.7f, 1});
        y += r * 0.55f;
    }
}

// ---- Ground ----

float Smooth(float a, float b, float x) {
    // Eases from 0 at a to 1 at b and stays flat outside them; a and b must differ. Smooth(0.25,
    // 0.85, 0.55) gives t = 0.5 and so 0.5.
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Heights in [0, 1], row-major with x fastest.
std::vector<float> Heights(const Surface& s) {
    std::vector<float> h(static_cast<size_t>(kResolution * kResolution));
    // Seeding from the row gives the same craters on every load.
    vk::RandomStream rng(s.seed);
    struct Crater {
        float x, z, r;
    };
    std::vector<Crater> craters;
    // Centres and radii are fractions of the terrain's side, so radii of 0.02 to 0.09 mean 60 to
    // 270 units. The braces fix the order of the draws as x, z, r; another order would move every
    // crater.
    for (int i = 0; i < s.craters; ++i)
        craters.push_back({rng.Range(0.0f, 1.0f), rng.Range(0.0f, 1.0f), rng.Range(0.02f, 0.09f)});
    float lo = 1e9f, hi = -1e9f;
    for (int j = 0; j < kResolution; ++j)
        for (int i = 0; i < kResolution; ++i) {
            // Dividing by one less than the resolution puts the first and last samples exactly on
            // the edges, at 0 and 1.
            const float u = static_cast<float>(i) / (kResolution - 1), v = static_cast<float>(j) / (kResolution - 1);
            const Vector3 p(u * 6, v * 6, 0.5f);
            const float rolling = vk::Noise::Fbm(p, 5, s.seed);
            // Folding the noise about 0.5 turns its middle values into crests: 0.5 gives 1, while
            // 0.25 and 0.75 give 0.5. The squaring below lowers those flanks to 0.25 and leaves
            // the crest at 1, which sharpens it.
            const float ridge = 1 - std::abs(2 * vk::Noise::Fbm(p * 1.7f + Vector3(3, 1, 2), 4, s.seed + 1) - 1);
            float value = rolling * (1 - s.ridges) + ridge * ridge * s.ridges;
            for (const Crater& c : craters) {
                // Distance as a share of the crater's radius, so d = 1 is the rim whatever the
                // size.
                const float d = std::hypot(u - c.x, v - c.z) / c.r;
                // The bowl is deepest at the centre, 2.1 times the radius, and rises to nothing at
                // the rim. Outside, a lip of 0.72 times the radius fades out by d = 1.6. With r =
                // 0.09 that makes a depth of about 0.19 and a lip of about 0.065.
                if (d < 1) value -= 0.35f * c.r * 6 * (1 - d * d);
                else if (d < 1.6f) value += 0.12f * c.r * 6 * (1 - Smooth(1, 1.6f, d));
            }
            // The middle, where arrivals land, is gentler than the edges.
            const float middle = std::hypot(u - 0.5f, v - 0.5f);
            // Relief is pulled towards 0.45: 35 percent of it remains within 0.05 of the middle,
            // and all of it from 0.35 outwards. At the centre a value of 0.65 becomes 0.45 + 0.2 *
            // 0.35 = 0.52. Craters are already in the value, so they are softened too.
            value = 0.45f + (value - 0.45f) * (0.35f + 0.65f * Smooth(0.05f, 0.35f, middle));
            h[static_cast<size_t>(j * kResolution + i)] = value;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    // Stretches the range so that the lowest sample is 0 and the highest 1, which makes
    // heightScale the full relief. The small floor prevents a division by zero on perfectly flat
    // ground, where every height becomes 0.
    for (float& value : h) value = (value - lo) / std::max(hi - lo, 1e-5f);
    return h;
}

// Colour by height and steepness, with fine mottling, over the whole terrain.
std::shared_ptr<vk::Texture2D> GroundTexture(const Surface& s, const std::vector<float>& h) {
    constexpr int kSize = 512;
    auto texture = std::make_shared<vk::Texture2D>(kSize, kSize);
    texture->name = std::string(s.scene) + " Ground";
    // Clamping lets the slope below ask for neighbours beyond the border without leaving the
    // array.
    auto height = [&](int i, int j) {
        i = std::clamp(i, 0, kResolution - 1);
        j = std::clamp(j, 0, kResolution - 1);
        return h[static_cast<size_t>(j * kResolution + i)];
    };
    std::vector<Color> pixels(static_cast<size_t>(kSize * kSize));
    const float cell = kTerrainSize / (kResolution - 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps texels onto grid coordinates from 0 to 160, roughly 3.2 texels to a cell.
            const float gx = static_cast<float>(x) / (kSize - 1) * (kResolution - 1);
            const float gz = static_cast<float>(y) / (kSize - 1) * (kResolution - 1);
            // Height and slope come from the cell's lower corner and so are constant within a
            // cell; the mottling uses the fractional coordinates and varies from texel to texel.
            const int i = static_cast<int>(gx), j = static_cast<int>(gz);
            const float e = height(i, j);
            // Rise over run across two cells, with the heights brought to world units first.
            // Differences of 0.1 and 0 at a heightScale of 100 give 10 / 37.5, about 0.27, just
            // past the 0.25 where the slope colour starts.
            const float slope = std::hypot(height(i + 1, j) - height(i - 1, j), height(i, j + 1) - height(i, j - 1)) *
                                s.heightScale / (2 * cell);
            const float mottle = vk::Noise::Fbm(Vector3(gx * 0.9f, gz * 0.9f, 1.5f), 3, s.seed + 7);
            // The mottling shifts the height a little before the blend, so the colours do not
            // follow contour lines: a mottle of 0.7 adds 0.05.
            Color c = Color::Lerp(s.palette.low, s.palette.high, Smooth(0.25f, 0.85f, e + (mottle - 0.5f) * 0.25f));
            c = Color::Lerp(c, s.palette.slope, Smooth(0.25f, 0.7f, slope));
            // The speck colour never covers more than half.
            c = Color::Lerp(c, s.palette.speck, Smooth(0.62f, 0.8f, mottle) * 0.5f);
            c.a = 1;
            pixels[static_cast<size_t>(y * kSize + x)] = c;
        }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// The ground centred on the scene root: its corner lies half its size back on x and z.
vk::Terrain* Ground(const Surface& s, GameObject* root) {
    GameObject* go = GameObject::Create("Terrain", root->transform());
    go->SetLayer(kTerrainLayer);
    go->transform()->SetLocalPosition({-kTerrainSize / 2, 0, -kTerrainSize / 2});
    auto data = std::make_shared<vk::TerrainData>(kResolution, kTerrainSize, kTerrainSize, s.heightScale);
    // One height array feeds the physics data, the texture and the mesh, so what is seen and what
    // is touched agree.
    const std::vector<float> heights = Heights(s);
    data->SetHeights(heights);
    auto* terrain = go->AddComponent<vk::Terrain>();
    terrain->SetTerrainData(data);
    go->AddComponent<vk::TerrainCollider>();
    auto material = Lit("Ground", Color::white(), 0.08f);
    material->SetMainTexture(GroundTexture(s, heights));
    auto* renderer = vk::AddMeshRenderer(go, vk::Meshes::Terrain(heights, kResolution, kResolution, data->size()), material);
    renderer->shadowCastingMode = vk::ShadowCastingMode::Off;
    return terrain;
}

// ---- Sky ----

std::shared_ptr<vk::Texture2D> SkyTexture(const Surface& s) {
    constexpr int kRows = 128;
    auto texture = std::make_shared<vk::Texture2D>(2, kRows, false);
    texture->name = std::string(s.scene) + " Sky";
    // Clamping keeps filtering at the top and bottom rows from mixing the zenith with the colour
    // below.
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    for (int j = 0; j < kRows; ++j) {
        // v runs from straight down (0) through the horizon (0.5) to straight up (1).
        const float v = static_cast<float>(j) / (kRows - 1);
        // Rescales the upper half to 0 to 1. The power of 0.45 below then leaves the horizon
        // colour quickly: at up = 0.1 the blend is already about 0.35 of the way to the zenith.
        const float up = std::max(0.0f, (v - 0.5f) * 2);
        // Below v = 0.3 the colour is purely the lower one. Both branches meet in the horizon
        // colour at 0.5, so no line shows there.
        Color c = v < 0.5f ? Color::Lerp(s.below, s.horizon, Smooth(0.3f, 0.5f, v))
                           : Color::Lerp(s.horizon, s.zenith, std::pow(up, 0.45f));
        c.a = 1;
        texture->SetPixel(0, j, c);
        texture->SetPixel(1, j, c);
    }
    texture->Apply();
    return texture;
}

void Sky(const Surface& s) {
    GameObject* go = GameObject::Create("Sky");
    auto material = std::make_shared<vk::Material>("Unlit/Texture");
    material->name = "Sky";
    material->SetMainTexture(SkyTexture(s));
    // Behind everything else, seen from inside, and never hiding what stands in front.
    material->SetRenderQueue(vk::RenderQueue::Background);
    material->SetFloat("_ZWrite", 0);
    material->SetFloat("_Cull", 0);
    // A radius of 60 is enough although the terrain spans 3000, because the dome is drawn first
    // and writes no depth.
    auto* renderer = vk::AddMeshRenderer(go, vk::Meshes::Sphere(60, 32, 24), material);
    renderer->shadowCastingMode = vk::ShadowCastingMode::Off;
    renderer->receiveShadows = false;
    go->AddComponent<SurfaceSky>();
}

// ---- The scene ----

void Build(const Surface& s) {
    GameObject* root = GameObject::Create("SceneRoot");
    vk::Terrain* terrain = Ground(s, root);

    auto* info = GameObject::Create("WorldInfo", root->transform())->AddComponent<WorldInfo>();
    // The table holds gravity as a positive strength; the sign here points it down.
    info->gravity = {0, -s.gravity, 0};
    info->atmPressure = s.pressure;
    info->temperature = s.temperature;
    info->usesFog = s.fog;
    info->startFogDistance = s.fogStart;
    info->fogDistance = s.fogEnd;
    const vk::TerrainData& data = *terrain->terrainData();
    // Height sampling counts from the terrain's corner, so the scene's centre lies at half the
    // size, 1500, on both axes.
    const float middle = data.SampleHeightLocal(kTerrainSize / 2, kTerrainSize / 2);
    info->transform()->SetLocalPosition({0, middle + 4, 0});

    int priority = 0;
    // The spots count from the centre, so sampling adds half the size: x = 240 is sampled at 1740.
    for (const MonumentSpot& spot : s.monuments) {
        GameObject* at = GameObject::Create("Monument", root->transform());
        // A little sunk, so uneven ground shows no gap under it.
        const float ground = data.SampleHeightLocal(spot.x + kTerrainSize / 2, spot.z + kTerrainSize / 2);
        at->transform()->SetLocalPosition({spot.x, ground - 0.3f, spot.z});
        spot.build(at);
        // Priorities follow the order of the row's list, starting at 0, so reordering the list
        // changes them.
        at->AddComponent<PatronMonument>()->priority = priority++;
    }

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(s.sunAngles);
    auto* light = sun->AddComponent<vk::Light>();
    light->type = vk::LightType::Directional;
    light->color = s.sunColor;
    light->intensity = s.sunIntensity;
    vk::RenderSettings::SetAmbientMode(vk::AmbientMode::Flat);
    vk::RenderSettings::SetAmbientLight(s.ambient);
    vk::RenderSettings::SetFogMode(vk::FogMode::Linear);
    vk::RenderSettings::SetFogColor(s.fogColor);
    if (s.sky) Sky(s);

    auto* origin = GameObject::Create("FloatingOrigin")->AddComponent<FloatingOrigin>();
    origin->sceneRoot = root->transform();
    // The adaptive camouflage wears this landscape's disguise here.
    GameObject::Create("CamouflageArea", root->transform())->AddComponent<CamouflageArea>()->area = s.scene;
}

const std::vector<Surface>& Surfaces() {
    // Built on the first call and kept until the program ends. The loaders hold pointers to these
    // rows, which stay valid because the vector is const and never grows.
    static const std::vector<Surface> surfaces = {
        {"Earth", 4, 9.81f, 101325, 288.15f, true, 400, 4200, Color(0.74f, 0.81f, 0.88f, 1), true,
         Color(0.2f, 0.42f, 0.82f, 1), Color(0.76f, 0.84f, 0.92f, 1), Color(0.45f, 0.5f, 0.45f, 1),
         Color(1.0f, 0.96f, 0.88f, 1), 1.15f, {42, 35, 0}, Color(0.42f, 0.47f, 0.55f, 1), 100, 11, 0.25f, 0,
         {Color(0.3f, 0.45f, 0.18f, 1), Color(0.52f, 0.55f, 0.33f, 1), Color(0.45f, 0.41f, 0.36f, 1),
          Color(0.36f, 0.5f, 0.2f, 1)},
         {{240, 160, LanternNeedle}, {-420, -120, LeaningGate}, {80, -520, DrumRing}}},
        {"Moon", 5, 1.62f, 0, 250, false, 0, 0, Color(0, 0, 0, 1), false, {}, {}, {},
         Color(1.0f, 1.0f, 0.98f, 1), 1.35f, {18, -60, 0}, Color(0.08f, 0.08f, 0.09f, 1), 110, 23, 0.1f, 26,
         {Color(0.42f, 0.41f, 0.4f, 1), Color(0.62f, 0.61f, 0.6f, 1), Color(0.33f, 0.33f, 0.33f, 1),
          Color(0.7f, 0.7f, 0.69f, 1)},
         {{300, -200, ReflectorMast}, {-260, 340, GlassBlister}, {-500, -380, LanternNeedle}}},
        {"Mars", 6, 3.71f, 610, 210, true, 250, 3600, Color(0.8f, 0.6f, 0.42f, 1), true,
         Color(0.58f, 0.42f, 0.3f, 1), Color(0.86f, 0.68f, 0.47f, 1), Color(0.5f, 0.33f, 0.22f, 1),
         Color(1.0f, 0.9f, 0.78f, 1), 0.95f, {30, 120, 0}, Color(0.36f, 0.26f, 0.2f, 1), 230, 37, 0.7f, 6,
         {Color(0.55f, 0.3f, 0.17f, 1), Color(0.72f, 0.47f, 0.3f, 1), Color(0.4f, 0.25f, 0.18f, 1),
          Color(0.3f, 0.18f, 0.12f, 1)},
         {{-200, 260, Cairn}, {420, 60, LeaningGate}, {-60, -480, ReflectorMast}}},
    };
    return surfaces;
}

// Its constructor runs during static initialisation and only registers. Reading the table through
// Surfaces() makes sure it is built by then, whatever the order of other statics.
struct SurfaceRegistration {
    SurfaceRegistration() {
        for (const Surface& s : Surfaces()) {
            // The loader captures this pointer by value and uses it long after the loop has ended.
            const Surface* surface = &s;
            vk::SceneManager::Register(s.scene, s.buildIndex, [surface] { Build(*surface); });
        }
    }
} surfaceRegistration;

}  // namespace

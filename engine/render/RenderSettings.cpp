// Fog, ambient light and sky of the current world, and the procedural milky band of the starfield.
#include "engine/render/RenderSettings.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Noise.h"

namespace vk {

namespace {

struct State {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    float fogDensity = 0.01f;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color sky{0.212f, 0.227f, 0.259f, 1.0f};
    Color equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color ground{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    std::shared_ptr<Material> skybox;
    bool skyboxSet = false;
    RenderSettings::Stars stars;
    bool starsSet = false;
};

// One set per world, so every test starts from the defaults.
State& S() {
    if (World::Exists()) return World::Get().Service<State>();
    static State fallback;
    return fallback;
}

// The cube atlas's faces: which axis a face looks along and how its uv map to the other two.
Vector3 FaceDirectionForSky(int face, float u, float v) {
    switch (face) {
        case 0: return {1, u, v};
        case 1: return {-1, u, v};
        case 2: return {u, 1, v};
        case 3: return {u, -1, v};
        case 4: return {u, v, 1};
        default: return {u, v, -1};
    }
}

}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { S().fogMode = m; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S().fogColor = c; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S().fogEnd = d; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d; }

AmbientMode RenderSettings::ambientMode() { return S().ambientMode; }
void RenderSettings::SetAmbientMode(AmbientMode m) { S().ambientMode = m; }
Color RenderSettings::ambientSkyColor() { return S().sky; }
void RenderSettings::SetAmbientSkyColor(const Color& c) { S().sky = c; }
Color RenderSettings::ambientEquatorColor() { return S().equator; }
void RenderSettings::SetAmbientEquatorColor(const Color& c) { S().equator = c; }
Color RenderSettings::ambientGroundColor() { return S().ground; }
void RenderSettings::SetAmbientGroundColor(const Color& c) { S().ground = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float i) { S().ambientIntensity = i; }

std::shared_ptr<Material> RenderSettings::skybox() {
    State& s = S();
    if (!s.skyboxSet) {
        s.skybox = MakeStarfieldMaterial();
        s.skyboxSet = true;
    }
    return s.skybox;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> m) {
    S().skybox = std::move(m);
    S().skyboxSet = true;
}

const RenderSettings::Stars& RenderSettings::stars() {
    State& s = S();
    if (!s.starsSet) {
        s.stars = MakeStars();
        s.starsSet = true;
    }
    return s.stars;
}

void RenderSettings::SetStars(Stars st) {
    S().stars = std::move(st);
    S().starsSet = true;
}

namespace {
constexpr int kBandFaceSize = 320;
}

std::shared_ptr<Mesh> RenderSettings::skyDome() {
    static std::shared_ptr<Mesh> dome = [] {
        // Flat faces keep the atlas coordinates exact under interpolation: they are linear on the cube.
        auto m = std::make_shared<Mesh>("sky dome");
        std::vector<Vector3> v;
        std::vector<Vector2> uv;
        std::vector<std::uint32_t> t;
        const int n = kBandFaceSize;
        for (int face = 0; face < 6; ++face) {
            const float tx = static_cast<float>(face % 3), ty = static_cast<float>(face / 3);
            const auto base = static_cast<std::uint32_t>(v.size());
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    v.push_back(FaceDirectionForSky(face, i * 2.0f - 1, j * 2.0f - 1));
                    // The shader's texel centres: f = 0 and f = 1 fall on the first and last texel centres.
                    uv.push_back({(tx + (i * (n - 1) + 0.5f) / n) / 3.0f, (ty + (j * (n - 1) + 0.5f) / n) / 2.0f});
                }
            t.insert(t.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
        m->SetVertices(std::move(v));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }();
    return dome;
}

void RenderSettings::AmbientColors(Color& sky, Color& equator, Color& ground) {
    const State& s = S();
    if (s.ambientMode == AmbientMode::Flat) {
        sky = equator = ground = s.sky;
        return;
    }
    // Intensity scales the sky-derived modes; the flat and gradient colours are taken as given.
    const float k = s.ambientMode == AmbientMode::Skybox ? s.ambientIntensity : 1.0f;
    sky = s.sky * k;
    equator = s.equator * k;
    ground = s.ground * k;
}

namespace {

Color BandColor(const Vector3& d, int seed) {
    // The galactic plane is tilted against the scene's axes, as it is against any planet's.
    static const Vector3 pole = Vector3(0.35f, 0.88f, 0.32f).normalized();
    static const Vector3 core = Vector3::Cross(pole, Vector3(0, 0, 1)).normalized();
    const float h = Vector3::Dot(d, pole);
    const float toCore = Mathf::Clamp01(Vector3::Dot(d, core) * 0.5f + 0.5f);
    const float glow = std::exp(-(h * h) / (0.45f * 0.45f));
    float i = glow * 0.02f;
    // The band's detail only matters near the plane; far from it the band is below one step of 8 bits.
    if (std::fabs(h) < 0.5f) {
        const float n = Noise::Fbm(d * 3.0f, 5, seed);
        const float fine = Noise::Fbm(d * 11.0f, 4, seed + 101);
        // A band whose width wanders, brighter and thicker toward the galactic core.
        const float width01 = 0.08f + 0.08f * toCore * toCore + 0.05f * (n - 0.5f);
        const float band = std::exp(-(h * h) / (width01 * width01));
        // Dark dust lanes along the middle of the band.
        const float lane = 1.0f - 0.8f * Mathf::Clamp01((fine - 0.42f) * 3.0f) * std::exp(-(h * h) / 0.002f);
        i += band * (0.25f + 1.0f * n * n) * lane * (0.35f + 1.0f * toCore * toCore * toCore);
    }
    const float neb = Noise::Fbm(d * 1.6f + Vector3(4, 1, 7), 3, seed + 211);
    const float nebula = Mathf::Clamp01((neb - 0.55f) * 2.5f) * 0.03f;
    Color c(0.78f * i + nebula * 0.55f, 0.80f * i + nebula * 0.25f, 0.92f * i + nebula * 0.85f, 1);
    // Warmer light toward the core, as the older stars gather there.
    const float warm = toCore * toCore * Mathf::Clamp01(i * 3);
    c.r += 0.4f * warm * i;
    c.g += 0.2f * warm * i;
    return Color(Mathf::Clamp01(c.r * 0.5f), Mathf::Clamp01(c.g * 0.5f), Mathf::Clamp01(c.b * 0.5f), 1);
}
}  // namespace

std::shared_ptr<Texture2D> MakeMilkyBandTexture(int faceSize, int seed) {
    const int n = std::max(faceSize, 2);
    auto tex = std::make_shared<Texture2D>(3 * n, 2 * n, false);
    tex->name = "milky band";
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < 2 * n; ++y)
        for (int x = 0; x < 3 * n; ++x) {
            const int face = (y / n) * 3 + x / n;
            // Texel centres sit at f = i / (n - 1) across a face, as the shader reads them.
            const float u = static_cast<float>(x % n) / (n - 1) * 2 - 1, v = static_cast<float>(y % n) / (n - 1) * 2 - 1;
            tex->SetPixel(x, y, BandColor(FaceDirectionForSky(face, u, v).normalized(), seed));
        }
    tex->Apply();
    return tex;
}

const std::shared_ptr<Texture2D>& MilkyBandTexture() {
    // The band costs a moment to make, so every world shares one.
    static std::shared_ptr<Texture2D> band = MakeMilkyBandTexture(kBandFaceSize);
    return band;
}

std::shared_ptr<Material> MakeStarfieldMaterial() {
    auto m = std::make_shared<Material>(Shader::Find("Skybox/Starfield"));
    m->name = "Starfield";
    m->SetTexture("_BandTex", MilkyBandTexture());
    return m;
}

}  // namespace vk

namespace vk {

namespace {

// Patches are the cells of a 4×4 grid on each face of a cube round the viewer: 96 of about 20° each.
constexpr int kPatchGrid = 4;

int PatchOf(const Vector3& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int face;
    float major, u, v;
    if (ax >= ay && ax >= az) {
        face = d.x > 0 ? 0 : 1, major = ax, u = d.y, v = d.z;
    } else if (ay >= az) {
        face = d.y > 0 ? 2 : 3, major = ay, u = d.x, v = d.z;
    } else {
        face = d.z > 0 ? 4 : 5, major = az, u = d.x, v = d.y;
    }
    auto cell = [](float t) { return std::clamp(static_cast<int>((t + 1) * 0.5f * kPatchGrid), 0, kPatchGrid - 1); };
    return (face * kPatchGrid + cell(u / major)) * kPatchGrid + cell(v / major);
}

}  // namespace

std::shared_ptr<Mesh> MakeStarMesh(int count, int seed, std::vector<RenderSettings::StarPatch>* patches) {
    struct Star {
        Vector3 d;
        float radius;
        Color col;
        int patch;
    };
    RandomStream rng(seed);
    const Vector3 pole = Vector3(0.35f, 0.88f, 0.32f).normalized();
    std::vector<Star> stars;
    stars.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Vector3 d = rng.onUnitSphere();
        float bright = 1.0f;
        // A third of the stars crowd the band: pull them toward its plane, and make them fainter.
        if (i % 3 == 0) {
            const float h = Vector3::Dot(d, pole);
            const float target = std::clamp((rng.value() + rng.value() + rng.value() - 1.5f) * 0.12f, -1.0f, 1.0f);
            d = (d - pole * (h - target)).normalized();
            bright = 0.35f;
        } else if (i % 3 == 1) {
            bright = 0.5f;
        }
        const float u = rng.value();
        const float mag = u * u * u * u;
        const float light = bright * (0.12f + 1.6f * mag);
        // The disc reaches where the falloff ends; never under a pixel and a half, so no star drops out.
        const float radius = std::max(1.5f, 1.75f * (0.6f + 0.9f * mag));
        Color tint = Color::Lerp(Color(1.0f, 0.76f, 0.56f), Color(0.72f, 0.82f, 1.0f), rng.value());
        tint = Color::Lerp(Color::white(), tint, 0.3f + 0.7f * rng.value());
        stars.push_back({d, radius, Color(tint.r * light, tint.g * light, tint.b * light, 1), PatchOf(d)});
    }
    // Within a patch the stars keep their random order, so a leading share of each is an even thinning.
    std::stable_sort(stars.begin(), stars.end(), [](const Star& a, const Star& b) { return a.patch < b.patch; });

    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<std::uint32_t> t;
    v.reserve(stars.size() * 3);
    for (const Star& s : stars) {
        const auto base = static_cast<std::uint32_t>(v.size());
        // One triangle round the star's disc (its incircle, of radius 1 in corner units), so the falloff that
        // ends at the disc's edge is drawn whole: half the triangles a square would take, which the software
        // renderer sets up one by one.
        const Vector2 corners[3] = {{0, 2}, {-1.7320508f, -1}, {1.7320508f, -1}};
        for (const auto& k : corners) {
            v.push_back(s.d);
            n.push_back(Vector3(s.radius, 0, 0));
            uv.push_back(k);
            c.push_back(s.col);
        }
        t.insert(t.end(), {base, base + 1, base + 2});
    }
    if (patches) {
        patches->clear();
        for (std::uint32_t first = 0; first < stars.size();) {
            std::uint32_t end = first;
            Vector3 sum;
            while (end < stars.size() && stars[end].patch == stars[first].patch) sum += stars[end++].d;
            RenderSettings::StarPatch patch;
            patch.axis = sum.normalized();
            float leastCos = 1;
            for (std::uint32_t i = first; i < end; ++i) leastCos = std::min(leastCos, Vector3::Dot(patch.axis, stars[i].d));
            patch.sinReach = leastCos > 0 ? std::sqrt(1 - leastCos * leastCos) : 1.0f;
            patch.firstStar = first;
            patch.starCount = end - first;
            patches->push_back(patch);
            first = end;
        }
    }
    auto m = std::make_shared<Mesh>("stars");
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetColors(std::move(c));
    m->SetTriangles(std::move(t));
    return m;
}

RenderSettings::Stars MakeStars() {
    static std::vector<RenderSettings::StarPatch> patches;
    static std::shared_ptr<Mesh> mesh = MakeStarMesh(24000, 3, &patches);
    auto mat = std::make_shared<Material>(Shader::Find("Skybox/Stars"));
    mat->name = "Stars";
    return {mesh, mat, patches};
}

}  // namespace vk

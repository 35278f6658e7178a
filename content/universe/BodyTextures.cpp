// Procedural surface textures: bands for the giants, oceans and continents for the Earth, craters and spots.
#include "content/universe/BodyTextures.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/math/Mathf.h"
#include "engine/render/Noise.h"
#include "src/universe/AstroCatalogue.h"

namespace universe_content {

namespace {

// Paints the maps of the bodies texel by texel and keeps each finished texture for later requests.
// For a body's map, Paint turns every texel into u, v and a point on the unit sphere and asks a
// painter function for the colour. Named bodies have painters of their own, while others get
// cratered ground in their catalogue colour. The Earth's painter also takes a month, and the ring
// texture is filled directly by radius, without Paint.
constexpr int kWidth = 256;
constexpr int kHeight = 128;
// The Earth is looked at from close by most of all: twice the detail.
constexpr int kEarthWidth = 512;
// Keeps the two-to-one shape of the smaller size, matching 360 degrees of longitude against 180 of
// latitude.
constexpr int kEarthHeight = 256;
constexpr float kPi = 3.14159265f;

using vk::Color;
using vk::Vector3;

// A point of the unit sphere for texture coordinates, so that noise has no seam.
Vector3 OnSphere(float u, float v) {
    // u runs once round the equator and v from the south pole at 0 to the north pole at 1. For
    // example, u = 0.25 and v = 0.5 give the point (0, 0, 1).
    const float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// Clamps the amount, so the painters can pass values below 0 or above 1 to get a plain end colour.
Color Mix(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, vk::Mathf::Clamp01(t)); }

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

using Painter = std::function<Color(float u, float v, const Vector3& p)>;

std::shared_ptr<vk::Texture2D> Paint(const std::string& name, const Painter& paint, int width = kWidth,
                                     int height = kHeight) {
    auto tex = std::make_shared<vk::Texture2D>(width, height);
    tex->name = name;
    // Repeating lets filtering carry on across the edge where u wraps from 1 to 0.
    tex->wrapMode = vk::TextureWrapMode::Repeat;
    for (int y = 0; y < height; ++y) {
        // Sampling at texel centres keeps v off the exact poles and u off the seam.
        const float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width;
            tex->SetPixel(x, y, paint(u, v, OnSphere(u, v)));
        }
    }
    tex->Apply();
    return tex;
}

// Degrees, negative in the south: v = 0 is -90 and v = 1 is 90.
float Latitude(float v) { return (v - 0.5f) * 180.0f; }

// Bright rims and dark floors of a few craters, on top of a mottled ground.
Color Cratered(const Color& base, const Vector3& p, int seed, float contrast) {
    const float ground = vk::Noise::Fbm(p * 4.0f, 4, seed);
    const float pits = vk::Noise::Fbm(p * 16.0f, 2, seed + 7);
    // The broad noise varies the brightness round 0.75. With a contrast of 0.9 and ground of 0.6,
    // k is 0.84; a pit takes it to about 0.67 and a rim to about 0.97. The rim is the band of pit
    // noise just under the floor's threshold, so it encircles the floors.
    float k = 0.75f + (ground - 0.5f) * contrast;
    if (pits > 0.68f) k *= 0.8f;
    else if (pits > 0.62f) k *= 1.15f;
    return Shade(base, k);
}

Color Banded(float v, const Vector3& p, const Color* palette, int colours, float bands, int seed, float turbulence) {
    // Shifting v by noise makes the band edges wavy; turbulence is a share of the whole height
    // from pole to pole.
    const float wobble = (vk::Noise::Fbm(p * 6.0f, 3, seed) - 0.5f) * turbulence;
    // The whole part of s picks the band and the fraction blends it into the next. With v = 0.5,
    // no wobble and 16 bands, s is 8, which in five colours is entry 3, unblended.
    const float s = (v + wobble) * bands;
    const int i = static_cast<int>(std::floor(s));
    const float f = s - std::floor(s);
    // The wobble can push s below 0 near the south pole, and the remainder in C++ keeps the sign.
    // Adding the count and reducing again turns -1 of three colours into 2.
    const Color& a = palette[((i % colours) + colours) % colours];
    const Color& b = palette[(((i + 1) % colours) + colours) % colours];
    return Mix(a, b, vk::Mathf::SmoothStep(0, 1, f));
}

// Value noise has a grid in it; bending the point through more noise gives coasts a natural line.
Vector3 Warp(const Vector3& p, float amount, int seed) {
    return p + Vector3(vk::Noise::Fbm(p * 3.0f, 3, seed) - 0.5f, vk::Noise::Fbm(p * 3.0f + Vector3(5, 1, 7), 3, seed),
                       vk::Noise::Fbm(p * 3.0f + Vector3(2, 8, 3), 3, seed) - 0.5f) *
                   amount;
}

Color EarthAt(float v, const Vector3& p, int month) {
    // The month plays no part here, so coasts stay put from one month's map to the next.
    const float land = vk::Noise::Fbm(Warp(p, 0.6f, 31) * 2.2f, 5, 11);
    const float lat = Latitude(v);
    const Color ocean{0.05f, 0.18f, 0.45f, 1}, shallow{0.1f, 0.35f, 0.6f, 1};
    const Color forest{0.13f, 0.35f, 0.12f, 1}, desert{0.72f, 0.62f, 0.42f, 1}, ice{0.93f, 0.95f, 0.98f, 1};
    // Northern snow reaches furthest south in February, least in August.
    const float season = std::cos((static_cast<float>(month) - 2.0f) / 12.0f * 2 * kPi);
    // In February season is 1: snow begins at 48 degrees north and ice at 68 south. In August it
    // is -1, giving 76 north and 60 south.
    const float northSnow = 62.0f - 14.0f * season, southIce = -64.0f - 4.0f * season;
    Color c;
    // The change from shore water to ground runs from 0.525 to 0.535. The branch below starts at
    // 0.52, so its first strip is still shallow water.
    const float coast = vk::Mathf::SmoothStep(0, 1, (land - 0.525f) / 0.01f);
    if (land > 0.52f) {
        // Deserts gather round 25 degrees north and south; forests elsewhere.
        const float dry = 1.0f - std::fabs(std::fabs(lat) - 25.0f) / 15.0f;
        const Color grass{0.3f, 0.45f, 0.18f, 1};
        // dry is 1 at 25 degrees, 0 at 10 and 40, and negative beyond, which holds deserts back
        // there. At 25 degrees with middling noise the desert share is 0.9 - 0.2 = 0.7.
        c = Mix(Mix(forest, grass, vk::Noise::Fbm(p * 6.0f, 2, 9)), desert,
                dry * 0.9f + (vk::Noise::Fbm(p * 8.0f, 3, 5) - 0.5f) * 1.5f - 0.2f);
        c = Mix(Mix(ocean, shallow, 0.8f), c, coast);
        // Set after the blending, so snow covers the ground and the shore alike.
        if (lat > northSnow || lat < southIce) c = ice;
    } else {
        // Deep water below 0.45 brightens towards the coast, to a share of 0.7 at 0.52.
        c = Mix(ocean, shallow, (land - 0.45f) * 10.0f);
        // The sea freezes later than the land: 10 degrees further north, 2 degrees further south.
        if (lat > northSnow + 10.0f || lat < southIce - 2.0f) c = ice;
    }
    const float cloud = vk::Noise::Fbm(p * 5.0f + Vector3(3, 1, 2), 4, 21);
    // Clouds come last and so lie over ice as well. They start at 0.58 and are solid white from
    // about 0.91.
    return Mix(c, Color::white(), (cloud - 0.58f) * 3.0f);
}

// Built once, on first use. The keys must equal the body names exactly, since SurfaceTexture looks
// them up as given.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters = [] {
        std::map<std::string, Painter> m;
        m["Sun"] = [](float, float, const Vector3& p) {
            const float g = vk::Noise::Fbm(p * 20.0f, 3, 3);
            return Mix(Color(1.0f, 0.78f, 0.35f), Color(1.0f, 0.97f, 0.85f), g * 1.4f - 0.2f);
        };
        m["Mercury"] = [](float, float, const Vector3& p) { return Cratered({0.6f, 0.58f, 0.55f}, p, 1, 0.9f); };
        m["Venus"] = [](float, float v, const Vector3& p) {
            // Static, so the palette is not rebuilt for every texel; the count passed to Banded
            // must match its length.
            static const Color pal[] = {{0.93f, 0.86f, 0.66f}, {0.88f, 0.78f, 0.55f}, {0.96f, 0.9f, 0.74f}};
            return Banded(v, p, pal, 3, 7, 2, 0.25f);
        };
        // The plain Earth map shows March.
        m["Earth"] = [](float, float v, const Vector3& p) { return EarthAt(v, p, 3); };
        m["Moon"] = [](float, float, const Vector3& p) {
            const float maria = vk::Noise::Fbm(p * 1.8f, 3, 4);
            const Color c = Cratered({0.66f, 0.65f, 0.63f}, p, 4, 0.5f);
            // Darkening after the craters keeps them visible inside the dark plains.
            return maria > 0.56f ? Shade(c, 0.62f) : c;
        };
        m["Mars"] = [](float, float v, const Vector3& p) {
            const float dark = vk::Noise::Fbm(p * 3.0f, 4, 6);
            // The dark tint starts at noise 0.5 and is complete at 0.75.
            Color c = Mix({0.8f, 0.45f, 0.28f}, {0.45f, 0.26f, 0.18f}, (dark - 0.5f) * 4.0f);
            if (std::fabs(Latitude(v)) > 78.0f) c = {0.95f, 0.93f, 0.9f};
            return c;
        };
        m["Jupiter"] = [](float u, float v, const Vector3& p) {
            static const Color pal[] = {{0.93f, 0.88f, 0.78f}, {0.75f, 0.58f, 0.42f}, {0.88f, 0.8f, 0.66f},
                                        {0.62f, 0.46f, 0.34f}, {0.95f, 0.92f, 0.85f}};
            Color c = Banded(v, p, pal, 5, 16, 8, 0.04f);
            // The Great Red Spot, 22 degrees south.
            const float du = (u - 0.3f) / 0.06f, dv = (v - (0.5f - 22.0f / 180.0f)) / 0.035f;
            // The spot is an ellipse whose strength falls with the squared distance: full up to
            // 0.2, then down to 0.2 at the edge.
            if (du * du + dv * dv < 1.0f) c = Mix(c, Color(0.75f, 0.3f, 0.2f), 1.2f - (du * du + dv * dv));
            return c;
        };
        m["Saturn"] = [](float, float v, const Vector3& p) {
            static const Color pal[] = {{0.92f, 0.84f, 0.64f}, {0.85f, 0.75f, 0.55f}, {0.95f, 0.9f, 0.75f}};
            return Banded(v, p, pal, 3, 12, 9, 0.02f);
        };
        m["Uranus"] = [](float, float v, const Vector3& p) {
            static const Color pal[] = {{0.67f, 0.86f, 0.9f}, {0.62f, 0.82f, 0.88f}};
            return Banded(v, p, pal, 2, 6, 10, 0.01f);
        };
        m["Neptune"] = [](float u, float v, const Vector3& p) {
            static const Color pal[] = {{0.3f, 0.47f, 0.88f}, {0.36f, 0.54f, 0.93f}, {0.26f, 0.4f, 0.8f}};
            Color c = Banded(v, p, pal, 3, 8, 12, 0.05f);
            const float du = (u - 0.6f) / 0.05f, dv = (v - 0.36f) / 0.03f;
            if (du * du + dv * dv < 1.0f) c = Shade(c, 0.55f);
            return c;
        };
        m["Pluto"] = [](float u, float v, const Vector3& p) {
            Color c = Cratered({0.78f, 0.66f, 0.55f}, p, 13, 0.6f);
            // The bright heart, two lobes near the equator.
            const float a = ((u - 0.47f) / 0.07f), b = ((v - 0.52f) / 0.12f);
            const float a2 = ((u - 0.56f) / 0.06f), b2 = ((v - 0.47f) / 0.1f);
            // A texel inside either ellipse is bright, so the overlapping lobes join without a
            // line.
            if (a * a + b * b < 1.0f || a2 * a2 + b2 * b2 < 1.0f) c = {0.96f, 0.93f, 0.88f};
            return c;
        };
        m["Io"] = [](float, float, const Vector3& p) {
            const float s = vk::Noise::Fbm(p * 10.0f, 3, 14);
            Color c = Mix({0.95f, 0.88f, 0.45f}, {0.85f, 0.6f, 0.3f}, (s - 0.5f) * 3.0f);
            // The same noise drives the tint, so the dark spots sit in the middle of the orange
            // patches.
            if (s > 0.7f) c = {0.25f, 0.15f, 0.1f};
            return c;
        };
        m["Europa"] = [](float, float, const Vector3& p) {
            // Small only where the noise crosses 0.5, which draws thin winding lines instead of
            // patches.
            const float line = std::fabs(vk::Noise::Fbm(p * 6.0f, 3, 15) - 0.5f);
            return line < 0.02f ? Color(0.6f, 0.42f, 0.3f) : Color(0.9f, 0.87f, 0.8f);
        };
        m["Titan"] = [](float, float v, const Vector3& p) {
            static const Color pal[] = {{0.85f, 0.63f, 0.31f}, {0.8f, 0.58f, 0.28f}};
            return Banded(v, p, pal, 2, 3, 16, 0.05f);
        };
        m["Iapetus"] = [](float u, float, const Vector3& p) {
            // One dark leading hemisphere, one bright trailing one.
            const float k = std::cos(u * 2 * kPi);
            // The cosine is 1 at u = 0 and -1 at u = 0.5, so those sides are bright and dark.
            // Doubling it makes the change quick, and the noise frays the border.
            return Mix(Color(0.2f, 0.16f, 0.12f), Color(0.85f, 0.83f, 0.78f),
                       k * 2.0f + 0.5f + (vk::Noise::Fbm(p * 5.0f, 3, 17) - 0.5f));
        };
        return m;
    }();
    return painters;
}

}  // namespace

std::shared_ptr<vk::Texture2D> SurfaceTexture(const std::string& bodyName) {
    static std::map<std::string, std::shared_ptr<vk::Texture2D>> cache;
    auto it = cache.find(bodyName);
    // Later requests for a body share the same texture object.
    if (it != cache.end()) return it->second;
    std::shared_ptr<vk::Texture2D> tex;
    auto painter = Painters().find(bodyName);
    if (painter != Painters().end()) {
        tex = bodyName == "Earth" ? Paint(bodyName, painter->second, kEarthWidth, kEarthHeight)
                                  : Paint(bodyName, painter->second);
    } else {
        const AstroBodyData* data = AstroCatalogue::FindByName(bodyName);
        // A name the catalogue does not know gets grey ground.
        const Color base = data ? data->averageColor : Color::grey();
        // A given name keeps its seed throughout a run, but std::hash may differ between standard
        // libraries, and the pattern with it.
        const int seed = static_cast<int>(std::hash<std::string>{}(bodyName) % 1000);
        tex = Paint(bodyName, [base, seed](float, float, const Vector3& p) { return Cratered(base, p, seed, 0.7f); });
    }
    cache[bodyName] = tex;
    return tex;
}

std::shared_ptr<vk::Texture2D> RingTexture() {
    static std::shared_ptr<vk::Texture2D> tex = [] {
        auto t = std::make_shared<vk::Texture2D>(256, 4);
        t->name = "Saturn Rings";
        t->wrapMode = vk::TextureWrapMode::Clamp;
        for (int x = 0; x < 256; ++x) {
            const float r = x / 255.0f;
            // The product of two sines of different pitch gives uneven ringlets, with alpha
            // between 0.2 and 0.9.
            float alpha = 0.55f + 0.35f * std::sin(r * 90.0f) * std::sin(r * 23.0f);
            if (r > 0.53f && r < 0.58f) alpha = 0.05f;  // the Cassini division
            if (r < 0.15f) alpha *= 0.35f;              // the faint inner ring
            const Color c = Mix({0.72f, 0.64f, 0.5f, 1}, {0.93f, 0.87f, 0.74f, 1}, r * 1.3f).WithAlpha(alpha);
            // Colour depends on the radius alone, so the four rows are equal.
            for (int y = 0; y < 4; ++y) t->SetPixel(x, y, c);
        }
        t->Apply();
        return t;
    }();
    return tex;
}

std::shared_ptr<vk::Texture2D> EarthMonthTexture(int month) {
    static std::map<int, std::shared_ptr<vk::Texture2D>> cache;
    auto it = cache.find(month);
    if (it != cache.end()) return it->second;
    // Each month asked for keeps its own full-size texture. Month 3 paints the same colours as the
    // plain Earth map, but as a separate object.
    auto tex = Paint("Earth " + std::to_string(month),
                     [month](float, float v, const Vector3& p) { return EarthAt(v, p, month); }, kEarthWidth,
                     kEarthHeight);
    cache[month] = tex;
    return tex;
}

}  // namespace universe_content

// Scene-wide render settings of the current world: fog, ambient light and the sky material.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vk {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Skybox and Trilight both blend the three colours by the normal's height; Flat uses the sky colour alone.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

struct RenderSettings {
    static bool fog();
    static void SetFog(bool on);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    static float fogDensity();
    static void SetFogDensity(float d);

    static AmbientMode ambientMode();
    static void SetAmbientMode(AmbientMode m);
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(const Color& c);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(const Color& c);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(const Color& c);
    // The flat ambient colour is the sky colour under another name.
    static Color ambientLight() { return ambientSkyColor(); }
    static void SetAmbientLight(const Color& c) { SetAmbientSkyColor(c); }
    static float ambientIntensity();
    static void SetAmbientIntensity(float i);

    // The sky that cameras clearing to Skybox draw, on the sky dome: the milky band unless replaced.
    // Sky shaders are marked `skybox`; see ShaderLibrary.cpp for what the dome gives them.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> m);
    // A patch of sky whose stars are consecutive in the star mesh (three indices each): a cone round `axis`
    // holds every one of them, so a camera draws only the patches its view reaches.
    struct StarPatch {
        Vector3 axis;
        float sinReach = 1;  // sine of the cone's half-angle; 1 for a cone of a hemisphere or more
        std::uint32_t firstStar = 0, starCount = 0;
    };
    // Drawn over the sky: point stars (a mesh of small triangles, one a star, and its material). Empty for
    // none. The sky
    // material's "_StarBrightness", "_StarSize" and "_StarDensity" (1 each by default; density up to 1.5)
    // scale them. Without patches the whole mesh is drawn.
    struct Stars {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::vector<StarPatch> patches;
    };
    static const Stars& stars();
    static void SetStars(Stars s);
    // A cube round the camera: vertices are directions, uv their place in a cube atlas (see below).
    static std::shared_ptr<Mesh> skyDome();

    // Ambient colours as the shaders receive them (mode and intensity applied): sky, equator, ground.
    static void AmbientColors(Color& sky, Color& equator, Color& ground);
};

// The starfield sky's milky band as a cube atlas: the six faces of a cube in three columns and two rows
// (+X -X +Y on the bottom row, -Y +Z -Z above), each faceSize texels square.
std::shared_ptr<Texture2D> MakeMilkyBandTexture(int faceSize = 320, int seed = 7);
// The band every starfield shares (made on first use); a starfield material without "_BandTex" shows it.
const std::shared_ptr<Texture2D>& MilkyBandTexture();
std::shared_ptr<Material> MakeStarfieldMaterial();
// `count` stars, denser along the milky band, with magnitudes from many faint to a few bright, grouped by
// patch of sky (each patch's stars in random order, listed in `patches` when given).
// The default sky draws two thirds of them (density 1).
std::shared_ptr<Mesh> MakeStarMesh(int count = 24000, int seed = 3,
                                   std::vector<RenderSettings::StarPatch>* patches = nullptr);
RenderSettings::Stars MakeStars();

}  // namespace vk

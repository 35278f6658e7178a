// Scene-wide render settings of the current world: fog, ambient light and the sky material.
#pragma once
#include <memory>
#include "engine/math/Color.h"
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
    // Drawn over the sky: point stars (a mesh of small quads and its material). Empty for none. The sky
    // material's "_StarBrightness", "_StarSize" and "_StarDensity" (1 each by default; density up to 1.5)
    // scale them.
    struct Stars {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    static Stars stars();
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
// `count` stars, denser along the milky band, with magnitudes from many faint to a few bright.
// The default sky draws two thirds of them (density 1).
std::shared_ptr<Mesh> MakeStarMesh(int count = 24000, int seed = 3);
RenderSettings::Stars MakeStars();

}  // namespace vk

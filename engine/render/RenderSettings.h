// Scene-wide render settings of the current world: fog, ambient light and the sky material.
#pragma once
#include <memory>
#include "engine/math/Color.h"
#include "engine/render/Material.h"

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

    // The sky that cameras clearing to Skybox draw: the procedural starfield unless replaced.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> m);

    // Ambient colours as the shaders receive them (mode and intensity applied): sky, equator, ground.
    static void AmbientColors(Color& sky, Color& equator, Color& ground);
};

// The starfield sky's milky band as a cube atlas: the six faces of a cube in three columns and two rows
// (+X -X +Y on the bottom row, -Y +Z -Z above), each faceSize texels square.
std::shared_ptr<Texture2D> MakeMilkyBandTexture(int faceSize = 320, int seed = 7);
std::shared_ptr<Material> MakeStarfieldMaterial();

}  // namespace vk

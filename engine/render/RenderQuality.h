// What each quality level (0 Very Low .. 5 Ultra) changes in rendering.
#pragma once

namespace vk {

struct RenderQuality {
    // The platform's current level.
    static int level();
    // A negative level means the current one.
    static int MsaaSamples(int level = -1);
    // Longitude segments of a sphere of normal importance (latitude gets half).
    static int SphereSegments(int level = -1);
    // Share of each particle system's maxParticles that may live at once.
    static float ParticleFraction(int level = -1);
    // Point and spot lights that light one object, besides the directional ones.
    static int MaxPointLights(int level = -1);
};

}  // namespace vk

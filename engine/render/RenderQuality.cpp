// Quality level tables for the renderer.
#include "engine/render/RenderQuality.h"
#include <algorithm>
#include "engine/platform/Quality.h"

namespace vk {

namespace {
// Turns a quality level into rendering budgets. Each table lookup goes through Level, which
// replaces a negative argument with the platform's current level and clamps the result to 0..5, so
// the six-entry tables are indexed within range: 9 reads the last entry.
int Level(int level) { return std::clamp(level < 0 ? Quality::GetLevel() : level, 0, 5); }
}

int RenderQuality::level() { return Level(-1); }

int RenderQuality::MsaaSamples(int level) {
    static constexpr int kSamples[6] = {0, 0, 2, 4, 4, 8};
    return kSamples[Level(level)];
}

int RenderQuality::SphereSegments(int level) {
    static constexpr int kSegments[6] = {16, 24, 32, 48, 64, 96};
    return kSegments[Level(level)];
}

float RenderQuality::ParticleFraction(int level) {
    static constexpr float kFraction[6] = {0.25f, 0.4f, 0.6f, 1.0f, 1.0f, 1.0f};
    return kFraction[Level(level)];
}

int RenderQuality::MaxPointLights(int level) {
    static constexpr int kLights[6] = {1, 2, 4, 4, 6, 7};
    return kLights[Level(level)];
}

}  // namespace vk

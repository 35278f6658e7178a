// Stars: loading their light data, colouring their model, lighting the scene, brightness and heat by distance.
#include "src/universe/Star.h"

#include <cmath>

#include "engine/render/Light.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/StarData.h"
#include "src/universe/UniverseManager.h"
#include "src/universe/UniverseRender.h"

// Takes a star's authored light settings from its data and turns distance into light and heat.
// AfterScaledSpawn colours the spawned model and keeps its light; from then on each scaled-space
// update of the current star aims and dims that light through UpdateSunLight. Light depends on one
// parameter, lightScale over distance, which is read through two curves, while heat has a
// square-root falloff of its own.
void Star::LoadBodyData(AstroBodyData* data) {
    AstroBody::LoadBodyData(data);
    starData = dynamic_cast<StarData*>(data);
    if (!starData) return;
    lightScale = starData->lightScale;
    curve = starData->curve;
    brightnessCurve = starData->brightnessCurve;
}

void Star::Start() { AstroBody::Start(); }

void Star::AfterScaledSpawn() {
    if (!scaledSpaceBody) return;
    // Alpha 0 in the data means no colour was authored, so the model is coloured by its
    // temperature.
    const bool authoredColour = starData && starData->averageColor.a != 0.0f;
    scaledSpaceLight = universe_render::ColourStarModel(scaledSpaceBody.get(), authoredColour, averageColor, temperature);
    UpdateSunLight();
}

void Star::UpdateScaledSpacePosition() {
    AstroBody::UpdateScaledSpacePosition();
    UniverseManager* universe = UniverseManager::Instance();
    if (universe && universe->CurrentStar() == this) UpdateSunLight();
}

void Star::UpdateSunLight() {
    if (CameraManager* cameras = CameraManager::Instance()) {
        if (!lookAt) lookAt = cameras->transform();
        if (!spaceCamera) spaceCamera = cameras->astroBody;
    }
    if (!scaledSpaceLight || !lookAt) return;
    // The parameter shrinks with distance, so having no camera body reads the curves as if from
    // infinitely far away.
    const float t = spaceCamera ? DistanceBrightness(spaceCamera->Position()) : 0.0f;
    universe_render::ApplyStarLight(this, lookAt.get(), brightnessCurve.Evaluate(t), curve.Evaluate(t));
}

float Star::DistanceBrightness(const Vec3d& position) {
    return static_cast<float>(lightScale / Vec3d::Distance(Position(), position));
}

float Star::BrightnessFromAstroBody(AstroBody* body) {
    return brightnessCurve.Evaluate(DistanceBrightness(body->Position()));
}

float Star::CurrentHeat(const Vec3d& position) {
    // At the surface the factor is 1; at four radii it is √(1/4) = 0.5, so 5800 K is felt as 2900
    // K.
    const double dilution = std::sqrt(diameter * 0.5 / Vec3d::Distance(Position(), position));
    return temperature * static_cast<float>(dilution);
}

vk::Color LightTemperature::ColorFromTemperature(float kelvin) {
    // The fit works in hundreds of kelvin: 5000 K gives t = 50 and a colour of about (1, 0.89,
    // 0.81).
    const float t = kelvin / 100.0f;
    float red, green, blue;
    if (t < 66.0f) {
        red = 255.0f;
        green = 99.4708023071289f * std::log(t) - 161.11956787109375f;
    } else {
        red = 329.69873046875f * std::pow(t - 60.0f, -0.13320475816726685f);
        green = 288.1221618652344f * std::pow(t - 60.0f, -0.07551484555006027f);
    }
    if (t <= 19.0f) {
        blue = 0.0f;
    } else if (t <= 66.0f) {
        blue = 138.51773071289062f * std::log(t - 10.0f) - 305.0447998046875f;
    } else {
        blue = 255.0f;
    }
    return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
}

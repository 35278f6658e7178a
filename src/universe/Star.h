// A star: a celestial body that lights the scene, warms what is near it and makes planets shine.
#pragma once
#include "engine/math/AnimationCurve.h"
#include "src/universe/AstroBody.h"
#include "src/universe/StarData.h"

class StarModel;
namespace vk { class Light; }

class Star : public AstroBody {
public:
    float lightScale = 15000;
    vk::Ref<vk::Transform> lookAt;
    vk::Ref<AstroBody> spaceCamera;
    vk::AnimationCurve curve;
    vk::AnimationCurve brightnessCurve;
    vk::Ref<vk::Light> scaledSpaceLight;
    StarData* starData = nullptr;

    void LoadBodyData(AstroBodyData* data) override;
    void Start() override;
    void AfterScaledSpawn() override;
    void UpdateScaledSpacePosition() override;

    void UpdateSunLight();
    // lightScale over the distance from the star to the position.
    float DistanceBrightness(const Vec3d& position);
    float BrightnessFromAstroBody(AstroBody* body);
    // The photosphere temperature diluted with distance: T·√(R ÷ d).
    float CurrentHeat(const Vec3d& position);
};

// Colour of a black body by its temperature, on a curve fitted for lighting.
struct LightTemperature {
    static constexpr float kMinKelvin = 1000;
    static constexpr float kMaxKelvin = 15000;
    static vk::Color ColorFromTemperature(float kelvin);
};

// Small instruments on bodies: a velocity meter, a test ship at multiples of light speed, a free-fall timer
// and the relativistic factor.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "src/shared/Vec3d.h"

class AstroBody;
namespace vk { class Rigidbody; class ParticleSystem; }

class VelocityVector3d : public vk::Component {
public:
    enum class formats { metersPerSecond = 0, kilometersPerSecond = 1, kilometersPerHour = 2 };

    vk::Ref<AstroBody> astroBody;
    double actualVelocity = 0;
    double theoreticalVelocity = 0;
    int32_t decimals = 2;
    formats format = formats::metersPerSecond;
    Vec3d lastPosition;

    // To the meter's unit, kept to `decimals` digits with halves to even.
    double FormatVelocity(double metresPerSecond) const;

    void Start() override;
    void FixedUpdate() override;
};

class SpaceshipController : public vk::Component {
public:
    static constexpr double c = 299792458;
    static constexpr float kMaxSpeed = 7e11f;

    vk::Ref<AstroBody> astroBody;
    float rightInput = 0;
    float forwardInput = 0;
    float upInput = 0;
    // Multiples of the speed of light.
    float speed = 0;
    float turnSensibility = 10;
    vk::Ref<AstroBody> target;
    // Light-years.
    double distanceToTarget = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool effectPlaying_ = false;
};

class SuicideBurn : public vk::Component {
public:
    float hoverAltitude = 5;
    float splatTime = 0;
    float time = 4.51754f;

    // Time to fall the node's height from rest at 9.8 m/s².
    float SplatCalculator(float altitude) const;
    float GetAltitude() const;
    float VerticalVelocity() const;
    float AbsoluteVelocity() const;
    float LocalGravity() const { return -9.81f; }

    void FixedUpdate() override;
};

class LorentzFactorCalculator : public vk::Component {
public:
    static constexpr double c = 299792458;
    static constexpr double maxValue = 24982704.8333333;

    vk::AnimationCurve lorentzGraph;
    // A fraction of the speed of light.
    double input = 0.9999999999999999;
    std::string output;

    // γ, mirrored about c: 1 at rest and from 2c on, +∞ at c.
    static double GetLorentzFactor(double speed);
    static double GetClampedLorentzFactor(double speed);
    // Tangents along the straight lines between neighbouring keys (flat at both ends).
    static void SetCurveLinear(vk::AnimationCurve& curve);
    void Calculate();

    void Start() override;
    bool wantsFrameCallbacks() const override { return false; }
};

// The velocity meter, the test ship, the free-fall timer and the relativistic factor with its curve.
#include "src/universe/FreeBodyInstruments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Rounding.h"
#include "src/universe/AstroBody.h"
#include "src/universe/UniverseRender.h"

// ---------------------------------------------------------------- velocity meter

double VelocityVector3d::FormatVelocity(double v) const {
    // The factors are single-precision values widened to double, so 10 m/s becomes about
    // 35.9999990 km/h before rounding brings it to 36.
    switch (format) {
        case formats::kilometersPerSecond: v *= static_cast<double>(0.001f); break;
        case formats::kilometersPerHour: v *= static_cast<double>(3.6f); break;
        case formats::metersPerSecond: break;
    }
    return vk::RoundHalfEven(v, decimals);
}

void VelocityVector3d::Start() {
    if (!astroBody) astroBody = GetComponent<AstroBody>();
}

void VelocityVector3d::FixedUpdate() {
    AstroBody* body = astroBody.get();
    if (!body) return;
    const double dt = vk::Time::fixedDeltaTime();
    const Vec3d p = body->Position();
    // Speed from the distance covered since the last step, independent of the velocity the body
    // itself reports, so the two readings can be compared.
    const double measured = ((p - lastPosition) / dt).magnitude();
    lastPosition = p;
    actualVelocity = FormatVelocity(measured);
    theoreticalVelocity = FormatVelocity(body->Velocity().magnitude());
}

// ---------------------------------------------------------------- test ship

void SpaceshipController::Awake() {
    if (!astroBody) astroBody = GetComponent<AstroBody>();
}

void SpaceshipController::Update() {
    rightInput = vk::Input::GetAxis("SpaceshipRight");
    forwardInput = vk::Input::GetAxis("Vertical");
    upInput = vk::Input::GetAxis("SpaceshipUp");
    // The axis adds to the speed, so releasing it keeps the current speed; the lower bound of 0
    // rules out flying backwards.
    speed = std::clamp(speed + forwardInput, 0.0f, kMaxSpeed);
    const bool shouldPlay = speed != 0.0f;
    // The particles are told only when the state flips, not on every frame.
    if (shouldPlay != effectPlaying_) {
        universe_render::SetChildParticlesPlaying(gameObject(), shouldPlay);
        effectPlaying_ = shouldPlay;
    }
    const float dt = vk::Time::deltaTime();
    if (AstroBody* body = astroBody.get()) {
        const Vec3d forward(transform()->forward());
        // The ship is moved by position, leaving the body's velocity alone. At speed 2 and a frame
        // of 0.02 s it advances about 11,991,698 m.
        body->SetPosition(body->Position() + forward * (c * dt * speed));
    }
    transform()->Rotate(vk::Vector3::up() * (rightInput * turnSensibility * dt), vk::Space::Self);
    transform()->Rotate(transform()->right() * (upInput * turnSensibility * dt), vk::Space::Self);
}

void SpaceshipController::FixedUpdate() {
    AstroBody* body = astroBody.get();
    // The factor is the inverse of a light-year in metres, about 9.46e15.
    if (target && body) distanceToTarget = Vec3d::Distance(body->Position(), target->Position()) * 1.0569999740822286e-16;
}

// ---------------------------------------------------------------- free fall

float SuicideBurn::SplatCalculator(float altitude) const { return std::sqrt(2.0f * altitude / 9.8f); }

// Height above world y = 0, not above any terrain below.
float SuicideBurn::GetAltitude() const { return transform()->position().y; }

float SuicideBurn::VerticalVelocity() const {
    const vk::Rigidbody* body = GetComponent<vk::Rigidbody>();
    return body ? body->velocity().y : 0.0f;
}

float SuicideBurn::AbsoluteVelocity() const {
    const vk::Rigidbody* body = GetComponent<vk::Rigidbody>();
    return body ? body->velocity().magnitude() : 0.0f;
}

void SuicideBurn::FixedUpdate() {
    const float altitude = GetAltitude();
    // From a height of 100 this gives the root of 200 / 9.8, about 4.5175 s, the value `time`
    // starts from before it counts down.
    splatTime = SplatCalculator(altitude);
    time -= vk::Time::fixedDeltaTime();
}

// ---------------------------------------------------------------- relativity

double LorentzFactorCalculator::GetLorentzFactor(double v) {
    if (std::fabs(v) < std::numeric_limits<double>::epsilon()) return 1.0;
    // Must come before the mirroring, which would turn speeds beyond 2c into negative ones and let
    // the factor rise again.
    if (v >= 2.0 * c) return 1.0;
    if (v == c) return std::numeric_limits<double>::infinity();
    // Above c the speed is reflected: 1.5c counts as 0.5c, and both give about 1.1547.
    const double mirrored = v > c ? 2.0 * c - v : v;
    return c / std::sqrt(c * c - mirrored * mirrored);
}

double LorentzFactorCalculator::GetClampedLorentzFactor(double speed) {
    const double gamma = GetLorentzFactor(speed);
    // Infinity at c also ends up here as maxValue, so callers get a finite number.
    return gamma > maxValue ? maxValue : gamma;
}

void LorentzFactorCalculator::SetCurveLinear(vk::AnimationCurve& curve) {
    std::vector<vk::Keyframe> keys = curve.keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each slope is rise over run to the neighbour, so neighbouring keys need different times.
        // Keys (0, 1) and (2, 5) give 2 as the first one's out tangent and the second one's in
        // tangent.
        keys[i].inTangent = i == 0 ? 0.0f
                                   : (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        keys[i].outTangent = i + 1 == keys.size()
                                 ? 0.0f
                                 : (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
    curve.SetKeys(keys);
}

// Uses the unclamped factor, so an input of 1 formats infinity.
void LorentzFactorCalculator::Calculate() { output = vk::FormatNumber(GetLorentzFactor(input * c)); }

void LorentzFactorCalculator::Start() {
    lorentzGraph.ClearKeys();
    const float lightSpeed = static_cast<float>(c);
    // The curve's time axis is a percentage of c: 50 is half light speed, 100 is c, and the range
    // stops near 2c, giving about 2,000 keys.
    for (float x = 0.0f; x < 200.0f; x += 0.1f) {
        const float speedOfKey = x / 100.0f * lightSpeed;
        // Clamping matters here because an infinite key would spoil the slopes computed
        // afterwards.
        lorentzGraph.AddKey(vk::Keyframe(x, static_cast<float>(GetClampedLorentzFactor(speedOfKey))));
    }
    SetCurveLinear(lorentzGraph);
}

// Proportional-integral-derivative controllers for a scalar, a scene vector and a universe vector.
#pragma once
#include <concepts>

#include "engine/math/Vector3.h"
#include "src/shared/Vec3d.h"

// One controller: gains are public and authored; the integral and the last error are its memory.
class PID {
public:
    double pFactor = 0;
    double iFactor = 0;
    double dFactor = 0;

    PID() = default;
    PID(double p, double i, double d) : pFactor(p), iFactor(i), dFactor(d) {}
    // Single-precision gains are widened as they are, e.g. 0.1f stays 0.10000000149011612.
    template <std::same_as<float> F>
    PID(F p, F i, F d) : pFactor(p), iFactor(i), dFactor(d) {}

    // One step: error = setpoint − actual; the integral accumulates error·dt; the derivative is the
    // change of error over dt. dt must not be 0 while dFactor is in play.
    double Update(double setpoint, double actual, double timeFrame);
    // Inputs and output in single precision, the step itself in double.
    float Update(float setpoint, float actual, float timeFrame);

    double integral() const { return integral_; }
    double lastError() const { return lastError_; }
    // Forgets the accumulated integral and the last error.
    void Reset() { integral_ = 0; lastError_ = 0; }

private:
    double integral_ = 0;
    double lastError_ = 0;
};

// One independent controller per axis of a Vec3d.
class PIDVector3d {
public:
    PID x, y, z;

    PIDVector3d() = default;
    PIDVector3d(double p, double i, double d) : x(p, i, d), y(p, i, d), z(p, i, d) {}
    template <std::same_as<float> F>
    PIDVector3d(F p, F i, F d) : x(p, i, d), y(p, i, d), z(p, i, d) {}

    Vec3d Update(const Vec3d& setpoint, const Vec3d& actual, double timeFrame);
    void Reset() { x.Reset(); y.Reset(); z.Reset(); }
};

// One independent controller per axis of a scene vector; inputs and result single, arithmetic double.
class PIDVector3 {
public:
    PID x, y, z;

    PIDVector3() = default;
    PIDVector3(double p, double i, double d) : x(p, i, d), y(p, i, d), z(p, i, d) {}
    template <std::same_as<float> F>
    PIDVector3(F p, F i, F d) : x(p, i, d), y(p, i, d), z(p, i, d) {}

    vk::Vector3 Update(const vk::Vector3& setpoint, const vk::Vector3& actual, float timeFrame);
    void Reset() { x.Reset(); y.Reset(); z.Reset(); }
};

// The controller step, shared by the scalar and per-axis controllers.
#include "src/shared/PID.h"

// Feeds the error, its running integral and its rate of change through the gains; the vector
// versions run this once per axis. With gains 2, 1, 0.5 on a fresh controller, setpoint 10, actual
// 8 and 0.5 s give 4 + 1 + 2 = 7.
double PID::Update(double setpoint, double actual, double timeFrame) {
    const double error = setpoint - actual;
    integral_ += error * timeFrame;
    // Must come before lastError_ is overwritten, or the derivative would be 0.
    const double derivative = (error - lastError_) / timeFrame;
    lastError_ = error;
    return pFactor * error + iFactor * integral_ + dFactor * derivative;
}

float PID::Update(float setpoint, float actual, float timeFrame) {
    // The casts select the double overload; without them this would call itself forever.
    return static_cast<float>(
        Update(static_cast<double>(setpoint), static_cast<double>(actual), static_cast<double>(timeFrame)));
}

Vec3d PIDVector3d::Update(const Vec3d& setpoint, const Vec3d& actual, double timeFrame) {
    return {x.Update(setpoint.x, actual.x, timeFrame), y.Update(setpoint.y, actual.y, timeFrame),
            z.Update(setpoint.z, actual.z, timeFrame)};
}

vk::Vector3 PIDVector3::Update(const vk::Vector3& setpoint, const vk::Vector3& actual, float timeFrame) {
    return {x.Update(setpoint.x, actual.x, timeFrame), y.Update(setpoint.y, actual.y, timeFrame),
            z.Update(setpoint.z, actual.z, timeFrame)};
}

// Static time accessors over the current world's frame timing.
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace vk {

// Reads and sets the timing state of the current world, looked up afresh on each call so that it
// follows a change of world. During a fixed step deltaTime, unscaledDeltaTime and time give the
// fixed-step values, so the same component code works in both kinds of update.
static TimeState& T() { return World::Get().time(); }

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) { T().fixedDeltaTime = s; }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0.
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
double Time::time() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::realtimeSinceStartup() { return T().realtimeSinceStartup; }
long long Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace vk

/*
 * Gives static access to the clock of the current engine. Each call looks the engine up anew, so
 * results follow a change of engine, and it throws when none is running.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
} // namespace

// Float loses fine steps as the time grows; timeAsDouble keeps them.
float Time::time() { return static_cast<float>(T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0, which pauses game time.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

} // namespace engine

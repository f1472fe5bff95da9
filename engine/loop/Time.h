#pragma once
// Game time (scaled, stops when paused) and real time, as the frame loop keeps them.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;          // game seconds since start (fixed time inside a fixed step)
    double frameTime = 0.0;     // game seconds at this frame
    double fixedTime = 0.0;     // game seconds at the current or last fixed step
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    float deltaTime = 0.0f;     // fixedDeltaTime inside a fixed step
    float frameDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f; // the frame's scaled delta, smoothed over the last frames
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

// Reads the current engine's time.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    // The scaled frame delta smoothed over recent frames (steady motion over uneven frames).
    static float smoothDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace engine

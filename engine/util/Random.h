#pragma once
// The one game-wide random generator; seed it for reproducible runs.
#include <cstdint>

#include "engine/util/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max); gives min when max <= min.
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static uint32_t NextUInt();
};

} // namespace engine

/*
 * Draws every value from one Mersenne Twister with a fixed default seed, so a result depends on
 * the seed and on all draws made before it.
 */
#include "engine/util/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}
} // namespace

void Random::InitState(uint64_t seed) { Gen().seed(static_cast<uint32_t>(seed ^ (seed >> 32))); }

uint32_t Random::NextUInt() { return Gen()(); }

float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits keeps the span from overflowing when min is very negative and max very
    // large.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius, so the root spreads points evenly; value() alone
    // would crowd the centre.
    float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {std::cos(angle) * r, std::sin(angle) * r, z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

} // namespace engine

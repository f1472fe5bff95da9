/*
 * Maps a tween's progress from 0 to 1 onto the fraction of the way its value has moved.
 * TweenCore::PlayTo calls EaseValue with the time within the loop, reversed for a backwards yoyo
 * loop, and hands the result to Apply. The curves are pure functions with no shared state. Back
 * and elastic curves leave the range 0 to 1 on the way, so whatever takes the result must
 * extrapolate.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/util/Math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
// The in-out curve halves its output, so the larger factor keeps its dip near 0.1, the same as
// InBack's.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = Mathf::PI * 0.5f;

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1/d; each later arc
// is shifted to its own lowest point. For t = 0.5 the second arc gives 7.5625 * 0.04545^2 + 0.75,
// about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // The ends are returned exactly because some formulas miss them: InExpo would give about 0.001
    // at 0.
    if (t == 0.0f || t == 1.0f) return t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1.0f - t; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: { float u = 1.0f - t; return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
    case Ease::InOutQuint: {
        float u = 1.0f - t;
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f; }
    case Ease::InOutBack: {
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
        // Moves the second half to -1..0, so it ends at exactly 1.
        u -= 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic: {
        // A quarter-period shift puts the sine at -1 when u is 0, which makes the curve arrive at
        // 1.
        constexpr float p = 0.3f, s = p / 4.0f;
        float u = t - 1.0f;
        return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Mathf::PI) / p);
    }
    case Ease::OutElastic: {
        constexpr float p = 0.3f, s = p / 4.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float p = 0.45f, s = p / 4.0f;
        float u = t * 2.0f - 1.0f;
        if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Mathf::PI) / p);
        return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * Mathf::PI) / p) + 1.0f;
    }
    // The in form is the out form turned round in both time and value.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // An ease without a case plays as linear.
    return t;
}

} // namespace engine

#pragma once
// Easing curves: progress in [0, 1] to eased progress (back and elastic eases
// overshoot). Every curve gives exactly 0 at 0 and 1 at 1.
#include <array>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr std::array<const char*, 31> EnumNames(Ease) {
    return {"Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
            "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
            "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
            "InOutCirc", "InBack",     "OutBack",     "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
            "InBounce",  "OutBounce",  "InOutBounce"};
}

// The eased value of progress t (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

} // namespace engine

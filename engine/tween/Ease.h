/*
 * Names the easing curves a tween can use and gives each its text form. A tween stores one Ease
 * value, and TweenCore::PlayTo passes it to EaseValue with the share of the loop already played,
 * then hands the result to Apply.
 */
#pragma once
// Easing curves: progress in [0, 1] to eased progress (back and elastic eases
// overshoot). Every curve gives exactly 0 at 0 and 1 at 1.
#include "engine/util/EnumNames.h"
#include <array>

namespace engine {

// After Linear the curves come in threes: In eases at the start, Out at the end, InOut at both.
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

// Pairs each enumerator with its own spelling, in the order of the enum. The list is written by
// hand, so a new curve needs an entry here as well.
template <> struct EnumNames<Ease> {
    static constexpr EnumName<Ease> values[] = {{Ease::Linear, "Linear"}, {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"}, {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"}, {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"}};
};

// The eased value of progress t (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

} // namespace engine

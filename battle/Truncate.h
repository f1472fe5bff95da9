#pragma once
// Float to int toward zero, as damage reports and critical values are shown;
// values beyond the int range saturate and NaN gives 0 instead of undefined behaviour.
#include <limits>

namespace game {

inline int TruncateToInt(float value) {
    if (value != value) return 0; // NaN
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace game

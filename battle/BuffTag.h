#pragma once
#include "engine/util/EnumNames.h"

namespace game {

// Stacking group of a buff: a non-zero tag matches every buff of the same tag, whatever its type.
enum class BuffTag { None = 0, Control = 1, Immortality = 2 };

} // namespace game

template <> struct engine::EnumNames<game::BuffTag> {
    using E = game::BuffTag;
    static constexpr engine::EnumName<E> values[] = {
        {E::None, "None"}, {E::Control, "Control"}, {E::Immortality, "Immortality"}};
};

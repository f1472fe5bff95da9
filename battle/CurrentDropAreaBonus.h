#pragma once
// The bonus a build spot gives the tower built on it.
#include "engine/util/EnumNames.h"

namespace game {

enum class CurrentDropAreaBonus { None = 0, Damage = 1, Speed = 2, Range = 3 };

} // namespace game

template <> struct engine::EnumNames<game::CurrentDropAreaBonus> {
    using E = game::CurrentDropAreaBonus;
    static constexpr engine::EnumName<E> values[] = {
        {E::None, "None"}, {E::Damage, "Damage"}, {E::Speed, "Speed"}, {E::Range, "Range"}};
};

#pragma once
// Where a currency gain came from (second argument of the add events).
#include "engine/util/EnumNames.h"

namespace game {

enum class ResourceOrigin { Earned = 0, Bought = 1, Advertised = 2 };

} // namespace game

template <> struct engine::EnumNames<game::ResourceOrigin> {
    using E = game::ResourceOrigin;
    static constexpr engine::EnumName<E> values[] = {
        {E::Earned, "Earned"}, {E::Bought, "Bought"}, {E::Advertised, "Advertised"}};
};

#pragma once
// The text that names a module asset by class and level, "<Class>_<level>" ("DamageUp_3"): the
// module assets' names, the prototype slots and the inventory entries all use it.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ModuleSlotKey {
    std::string className;
    int level = 0;

    // The level is the first '_'-separated piece after the class that is a whole number, so a
    // class name may hold underscores ("Chain_Shot_2") and a stored tail after the level is
    // ignored ("RangeUp_1_extra" is RangeUp 1, as earlier saves read it). None for text without
    // such a level or with an empty class name.
    static std::optional<ModuleSlotKey> Parse(std::string_view text);
    std::string ToString() const;

    bool operator==(const ModuleSlotKey&) const = default;
};

} // namespace game

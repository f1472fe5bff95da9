#pragma once
// A module's own text within a set, from whichever producer its class has.
#include <optional>
#include <string>

#include "modules/ModulePrototype.h"

namespace game {

struct ModuleText {
    // The family module's calculated text, or the LevelUp or Recycle text; none for a module
    // without a producer of its own (an EmptyModule, a Mirror). Calculations change nothing,
    // so asking for a text never changes a tower holding the same asset.
    static std::optional<std::string> OwnText(const ModulePrototype& module, const ModuleSet& modules);
};

} // namespace game

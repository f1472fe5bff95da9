#pragma once
// A module that raises the level of the other modules of its set.
#include <string>

#include "modules/ModulePrototype.h"

namespace game {

class LevelUp : public ModulePrototype {
public:
    int LevelUpVal = 0; // levels added to every other module of the set

    // Raises every non-LevelUp entry of `list` in place by the summed LevelUpVal of its LevelUp
    // entries (a mirror of one counting as that LevelUp); a sum of 0 leaves the list alone.
    static void LevelUpModules(ModuleSet& list);
    // The asset standing for `module` raised by `levels`: a LevelUp unchanged, any other the
    // registry's asset of its class at the raised level. Past the class's highest level it is
    // held at that level (with a warning) rather than becoming an unrelated module.
    static ModulePrototype* LevelUpMod(ModulePrototype* module, int levels);
    // Counts one walked entry (after mirror resolution) towards the level-raise piece.
    static void MakeDescStringForMe(const ModulePrototype* mode, int& levelsToLevelUp, std::string& levelUpDesc);

    // This module's text within `modules`: its value and those of the further LevelUps.
    std::string GetInteractionString(const ModuleSet& modules) const;

    template <class V> void Fields(V& v) {
        ModulePrototype::Fields(v);
        v("LevelUpVal", LevelUpVal);
    }
};

} // namespace game

#pragma once
// A module that stands for the nearest module below it that is not a mirror.
// It has no effect of its own: other modules' calculations count it as a
// further copy or partner of the module it copies.
#include <string>

#include "modules/ModulePrototype.h"

namespace game {

class Mirror : public ModulePrototype {
public:
    // The index of the entry that modules[index] copies, or -1: the nearest present entry below
    // it that is not a mirror.
    [[nodiscard]] static int GetMirrorValue(const ModuleSet& modules, int index);
    // What modules[index] stands for in calculations: the copied entry for a mirror that copies
    // one, else the entry itself.
    static const ModulePrototype* Resolve(const ModuleSet& modules, int index);
    // The text of the mirror at modules[index]: its tower bonuses, then "NotWorking" or the copied
    // module's own text for a set of that module alone.
    static std::string GetInteractionString(const ModuleSet& modules, int index);

    template <class V> void Fields(V& v) { ModulePrototype::Fields(v); }
};

} // namespace game

#pragma once
// A module that raises the share of the spent energy a tower refunds when sold.
#include <string>
#include <vector>

#include "modules/ModulePrototype.h"

namespace game {

class Recycle : public ModulePrototype {
public:
    float sellPersent = 1; // share of the energy spent on the tower that a sale refunds

    // The sale share of a tower with this set: the highest sellPersent of its Recycle modules
    // when above `current`, else `current`. Further copies add nothing beyond the highest.
    static float SellShare(const ModuleSet& modules, float current);

    // This module's text within `modules`; each further Recycle (or mirror of one) records the
    // relation (Recycle, Recycle, negative).
    std::string GetInteractionString(const ModuleSet& modules, std::vector<ModuleRelation>& modRelationships) const;

    template <class V> void Fields(V& v) {
        ModulePrototype::Fields(v);
        v("sellPersent", sellPersent);
    }
};

} // namespace game

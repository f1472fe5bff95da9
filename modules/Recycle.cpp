/*
 * Picks the best sale share in a module set and builds this module's text; neither function
 * changes the module.
 */
#include "modules/Recycle.h"

#include "modules/ModuleCalculation.h"

namespace game {

float Recycle::SellShare(const ModuleSet& modules, float current) {
    float share = current;
    // Starting from `current` makes it the lower bound: 0.5 with modules of 0.7 and 0.6 gives 0.7.
    for (const ModulePrototype* m : modules)
        if (const Recycle* r = As<Recycle>(m); r && r->sellPersent > share) share = r->sellPersent;
    return share;
}

std::string Recycle::GetInteractionString(const ModuleSet& modules,
                                          std::vector<ModuleRelation>& modRelationships) const {
    // Needed by the calculation; the returned text is put together separately below.
    std::vector<std::string> desc;
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype&) {
        if (Is<Recycle>(&mode)) calc.Relate<Recycle>(false);
    });
    return std::string("Recycle") + NL + GetBasicStatsString(modules) + NL + "sellPersent:" + Num(sellPersent) + NL +
           calc.levelUpDesc() + NL + GetCostString(modules);
}

} // namespace game

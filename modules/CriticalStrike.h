#pragma once
// Gives a tower level a chance of critical hits and their damage factor.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class CriticalStrike : public StaticBonusModule {
public:
    float CritChance = 0;        // 0..1
    float DamageMultiplier = 0;  // the factor of a critical hit
    std::vector<float> DamageHeatUpBonus; // multiplier added per DamageHeatUp partner, by its level - 1
    std::vector<float> DamageUpBonus;     // multiplier added per DamageUp partner, by its level - 1
    float RecomendedAddCost = 0; // a design aid, CritChance x (DamageMultiplier - 1); not read in play

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("CritChance", CritChance);
        v("DamageMultiplier", DamageMultiplier);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
        v("RecomendedAddCost", RecomendedAddCost);
    }
};

} // namespace game

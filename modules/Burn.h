#pragma once
// On-hit buff: burns the unit for a share of the lighting tower's damage per
// second while the burn lasts; a unit carries at most one burn.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class Burn : public OnHitBuffModule {
public:
    float DamagePercentage = 0;           // share of the tower's DPS dealt per second of burning
    std::vector<float> DamageHeatUpBonus; // share added per DamageHeatUp partner, by its level - 1
    std::vector<float> DamageUpBonus;     // share added per DamageUp partner

    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitBuffModule::Fields(v);
        v("DamagePercentage", DamagePercentage);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
    }
};

} // namespace game

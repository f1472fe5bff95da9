#pragma once
// Raises a tower level's damage by a share.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class DamageUp : public StaticBonusModule {
public:
    float DamageIncrease = 0;
    std::vector<float> DamageHeatUpBonus; // added per DamageHeatUp partner, by its level - 1

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("DamageIncrease", DamageIncrease);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
    }
};

} // namespace game

#pragma once
// Raises a tower level's range by a share.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class RangeUp : public StaticBonusModule {
public:
    float RangeIncrease = 0;
    std::vector<float> AOEUpBonus; // added per AOEUp partner, by its level - 1

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("RangeIncrease", RangeIncrease);
        v("AOEUpBonus", AOEUpBonus);
    }
};

} // namespace game

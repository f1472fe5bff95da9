#pragma once
// Raises a tower level's attack speed by a share.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AttackSpeedUp : public StaticBonusModule {
public:
    float AttackSpeedIncrease = 0;
    std::vector<float> AttackSpeedHeatUpBonus; // added per AttackSpeedHeatUp partner, by its level - 1

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("AttackSpeedIncrease", AttackSpeedIncrease);
        v("AttackSpeedHeatUpBonus", AttackSpeedHeatUpBonus);
    }
};

} // namespace game

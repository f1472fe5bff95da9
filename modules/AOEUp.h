#pragma once
// Widens a tower level's area damage by a share, or gives a tower without area
// damage a flat radius.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AOEUp : public StaticBonusModule {
public:
    float AOEPercentIncrease = 0;
    float AOEIncrease = 0;                   // a radius in world units
    std::vector<float> RangeUpPercentBonus;  // per RangeUp or RangeHeatUp partner, by its level - 1
    std::vector<float> RangeUpBonus;         // likewise, for the flat radius

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("AOEPercentIncrease", AOEPercentIncrease);
        v("AOEIncrease", AOEIncrease);
        v("RangeUpPercentBonus", RangeUpPercentBonus);
        v("RangeUpBonus", RangeUpBonus);
    }
};

} // namespace game

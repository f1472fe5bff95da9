#pragma once
// Lowers the price of a tower's next level by a share.
#include "modules/ModuleFamilies.h"

namespace game {

class CostDecrease : public StaticBonusModule {
public:
    float CostDecreasePercentage = 0;

    StaticBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        StaticBonusModule::Fields(v);
        v("CostDecreasePercentage", CostDecreasePercentage);
    }
};

} // namespace game

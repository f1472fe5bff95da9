#pragma once
// A tower-side module that heats the tower up while it keeps firing. For now it
// carries its design values, which partner modules read; it installs nothing.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class RangeHeatUp : public BaseBonusModule {
public:
    float Duration = 0; // life of one stack in seconds
    int MaxStacks = 0;
    float RangePercentBonusPerBuff = 0;
    std::vector<float> RangeUpBonus; // by partner level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("Duration", Duration);
        v("MaxStacks", MaxStacks);
        v("RangePercentBonusPerBuff", RangePercentBonusPerBuff);
        v("RangeUpBonus", RangeUpBonus);
    }
};

} // namespace game

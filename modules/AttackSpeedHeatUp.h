#pragma once
// A tower-side module that heats the tower up while it keeps firing. For now it
// carries its design values, which partner modules read; it installs nothing.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AttackSpeedHeatUp : public BaseBonusModule {
public:
    float Duration = 0; // life of one stack in seconds
    int MaxStacks = 0;
    float AttackSpeedPercentBonusPerBuff = 0;
    std::vector<float> AttackSpeedUpBonus; // by partner level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("Duration", Duration);
        v("MaxStacks", MaxStacks);
        v("AttackSpeedPercentBonusPerBuff", AttackSpeedPercentBonusPerBuff);
        v("AttackSpeedUpBonus", AttackSpeedUpBonus);
    }
};

} // namespace game

#pragma once
// A tower-side module: every attack adds a timed stack that raises the gun's
// attack speed by a share of the level's attack speed.
#include <memory>
#include <vector>

#include "modules/HeatUpStacks.h"
#include "modules/ModuleFamilies.h"

namespace game {

class AttackSpeedHeatUp : public BaseBonusModule {
public:
    float Duration = 0; // life of one stack in seconds
    int MaxStacks = 0;
    float AttackSpeedPercentBonusPerBuff = 0;
    std::vector<float> AttackSpeedUpBonus; // per AttackSpeedUp partner, by its level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;
    // The calculation alone: the values the installer will use.
    [[nodiscard]] std::shared_ptr<HeatUpEffect> Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("Duration", Duration);
        v("MaxStacks", MaxStacks);
        v("AttackSpeedPercentBonusPerBuff", AttackSpeedPercentBonusPerBuff);
        v("AttackSpeedUpBonus", AttackSpeedUpBonus);
    }
};

} // namespace game

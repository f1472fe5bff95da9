#pragma once
// A tower-side module: while the tower does not shoot, its gun charges up step
// by step to extra damage that the next shot carries; the shot releases the
// charge and charging starts over. A gauge over the tower shows the charge.
#include <memory>
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

struct ChargeEffect {
    float actualMaxDamage = 0; // extra damage of a full charge, a share of the gun's damage
    int MaxStacks = 0;         // charge steps
};

class Charge : public BaseBonusModule {
public:
    float MaxDamage = 0;
    int MaxStacks = 0;
    float DamagePercentBonusPerStack = 0; // MaxDamage / MaxStacks, a design aid
    std::vector<float> DamageUpBonus;     // per DamageUp partner, by its level - 1
    std::vector<float> DamageHeatUpBonus; // per DamageHeatUp partner, by its level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;
    // The installer bound to one calculation's values.
    static BaseBonusHook::Handler Installer(std::shared_ptr<const ChargeEffect> effect);
    [[nodiscard]] std::shared_ptr<ChargeEffect> Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("MaxDamage", MaxDamage);
        v("MaxStacks", MaxStacks);
        v("DamagePercentBonusPerStack", DamagePercentBonusPerStack);
        v("DamageUpBonus", DamageUpBonus);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
    }
};

} // namespace game

#pragma once
// On-hit: once in a unit's life, deals a share of its current (or maximum)
// health as extra damage.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class PercentDamage : public OnHitModule {
public:
    float BasePercent = 0;            // share of the unit's health dealt as damage
    std::vector<float> DamageUpBonus; // share added per DamageUp partner, by its level - 1
    float EnergyOnHitModifier = 0;    // modifier handed to the EnergyOnHit partner's action

    OnHitHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                        std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitModule::Fields(v);
        v("BasePercent", BasePercent);
        v("DamageUpBonus", DamageUpBonus);
        v("EnergyOnHitModifier", EnergyOnHitModifier);
    }
};

} // namespace game

#pragma once
// On-hit: pays the tower energy for the share of the unit's health a hit takes.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class EnergyOnHit : public OnHitModule {
public:
    // Declared with the module's balancing; nothing reads them.
    static constexpr float v = 2.25f;
    static constexpr float Ec = 1000;
    static constexpr float n = 2;

    float EnergyIncrease = 0;  // share of the kill reward paid for damage equal to the unit's maximum health
    float EnergyPerDmgRef = 0; // editor reference (AddOnCost x 2.25 / 4000); nothing in the game reads it
    std::vector<float> EnergyOnKillBonus; // added per EnergyOnKill or Overkill partner, by its level - 1

    OnHitHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                        std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& vis) {
        OnHitModule::Fields(vis);
        vis("EnergyIncrease", EnergyIncrease);
        vis("EnergyPerDmgRef", EnergyPerDmgRef);
        vis("EnergyOnKillBonus", EnergyOnKillBonus);
    }
};

} // namespace game

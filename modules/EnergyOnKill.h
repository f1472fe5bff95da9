#pragma once
// On-kill: pays the tower energy for each kill, a share of the unit's kill reward.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class EnergyOnKill : public OnKillModule {
public:
    // Declared with the module's balancing; nothing reads them.
    static constexpr float v = 2.25f;
    static constexpr float Ec = 1000;
    static constexpr float n = 2;

    float EnergyIncrease = 0;             // energy per kill, as a share of the unit's kill reward
    float EnergyPerKillRef = 0;           // editor reference (AddOnCost x 2.25 / 4000); nothing in the game reads it
    std::vector<float> EnergyOnHitBonus;  // added per EnergyOnHit partner, by its level - 1

    OnKillHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                         std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& vis) {
        OnKillModule::Fields(vis);
        vis("EnergyIncrease", EnergyIncrease);
        vis("EnergyPerKillRef", EnergyPerKillRef);
        vis("EnergyOnHitBonus", EnergyOnHitBonus);
    }
};

} // namespace game

#pragma once
// On-hit: with a chance per hit, leaves a burning pool at the unit that burns
// every unit inside it and passes the tower's other hit and kill effects on to
// the units that stand in it.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AOEBurn : public OnHitModule {
public:
    float CreationChance = 0;   // chance per hit to leave a pool, 0..1
    int Duration = 0;           // pool lifetime in seconds
    float DamagePercentage = 0; // share of the gun's damage dealt per second to each unit inside
    float PoolAOE = 0;          // pool radius
    std::vector<float> AOEUpBonus;        // radius added per AOEUp partner, by its level - 1
    std::vector<float> DamageHeatUpBonus; // damage share added per DamageHeatUp partner
    std::vector<float> DamageUpBonus;     // damage share added per DamageUp partner

    OnHitHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                        std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitModule::Fields(v);
        v("CreationChance", CreationChance);
        v("Duration", Duration);
        v("DamagePercentage", DamagePercentage);
        v("PoolAOE", PoolAOE);
        v("AOEUpBonus", AOEUpBonus);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
    }
};

} // namespace game

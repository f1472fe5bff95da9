#pragma once
// Splash on kill: damages the units around a kill by a share of the killed unit's
// maximum health; the energy-on-hit, energy-on-kill and lives-on-kill modules of
// the set act on those units too.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AOEDamageOnKill : public AOEOnKillModule {
public:
    float DamagePercentage = 0;           // share of the killed unit's maximum health dealt to each unit
    std::vector<float> DamageHeatUpBonus; // added per DamageHeatUp partner, by its level - 1
    std::vector<float> DamageUpBonus;     // added per DamageUp partner, by its level - 1
    float EnergyOnHitModifier = 0;        // modifier handed to the EnergyOnHit partner
    float EnergyOnKillModifier = 0;       // times the splash modifier, handed to the EnergyOnKill partner
    float LivesUpOnKillModifier = 0;      // times the splash modifier, handed to the LivesUpOnKill partner
    float RaiseDeadModifier = 0;          // RaiseDead has no effect, so nothing reads it

    AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                  std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        AOEOnKillModule::Fields(v);
        v("DamagePercentage", DamagePercentage);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
        v("EnergyOnHitModifier", EnergyOnHitModifier);
        v("EnergyOnKillModifier", EnergyOnKillModifier);
        v("LivesUpOnKillModifier", LivesUpOnKillModifier);
        v("RaiseDeadModifier", RaiseDeadModifier);
    }
};

} // namespace game

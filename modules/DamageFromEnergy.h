#pragma once
// A tower-side module: the gun carries extra damage while the battle's energy
// bank can pay for it, and every shot pays its price.
#include <memory>
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

struct DamageFromEnergyEffect {
    float actualDPSPercentage = 0; // extra damage, a share of the gun's damage
    float costDamage = 0;          // energy per point of extra damage
    OnKillHook OnKillAction;       // the set's on-kill hook; kept, not used
};

class DamageFromEnergy : public BaseBonusModule {
public:
    float DamageFromEnergyPercentage = 0;
    float DamageCost = 0;
    std::vector<float> DamageHeatUpBonus; // per DamageHeatUp partner, by its level - 1
    std::vector<float> DamageUpBonus;     // per DamageUp partner, by its level - 1

    BaseBonusHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;
    // The installer bound to one calculation's values.
    static BaseBonusHook::Handler Installer(std::shared_ptr<const DamageFromEnergyEffect> effect);
    [[nodiscard]] std::shared_ptr<DamageFromEnergyEffect> Calculate(const ModuleSet& modules,
                                                                    std::vector<std::string>& desc,
                                                                    std::vector<ModuleRelation>& modRelationships) const;

    template <class V> void Fields(V& v) {
        BaseBonusModule::Fields(v);
        v("DamageFromEnergyPercentage", DamageFromEnergyPercentage);
        v("DamageCost", DamageCost);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
    }
};

} // namespace game

#pragma once
// On-hit buff: lowers the unit's armour for a while; a unit carries at most one
// desolation, never refreshed.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class DesolatorOnHit : public OnHitBuffModule {
public:
    float DamagePercentage = 0;           // armour reduction in hundredths: armour falls by this x 100
    std::vector<float> DamageHeatUpBonus; // reduction added per DamageHeatUp partner, by its level - 1
    std::vector<float> DamageUpBonus;     // reduction added per DamageUp partner

    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitBuffModule::Fields(v);
        v("DamagePercentage", DamagePercentage);
        v("DamageHeatUpBonus", DamageHeatUpBonus);
        v("DamageUpBonus", DamageUpBonus);
    }
};

} // namespace game

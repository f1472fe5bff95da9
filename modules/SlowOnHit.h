#pragma once
// On-hit buff: slows the unit for a while. Copies lengthen the slow; they do
// not deepen it.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class SlowOnHit : public OnHitBuffModule {
public:
    float SlowPercentage = 0;              // share of the speed taken away
    std::vector<float> AOESlowOnKillBonus; // share added per AOESlowOnKill partner, by its level - 1

    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitBuffModule::Fields(v);
        v("SlowPercentage", SlowPercentage);
        v("AOESlowOnKillBonus", AOESlowOnKillBonus);
    }
};

} // namespace game

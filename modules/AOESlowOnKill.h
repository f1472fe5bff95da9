#pragma once
// Splash on kill: slows the units around a kill for a while. Copies lengthen the
// slow; a SlowOnHit partner deepens it and then gives splash victims no slow of its own.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AOESlowOnKill : public AOEOnKillModule {
public:
    float Duration = 0;                // seconds, before the splash modifier
    float SlowPercentage = 0;          // share of the speed taken away, below 1
    std::vector<float> SlowOnHitBonus; // share added per SlowOnHit partner, by its level - 1

    AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                  std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        AOEOnKillModule::Fields(v);
        v("Duration", Duration);
        v("SlowPercentage", SlowPercentage);
        v("SlowOnHitBonus", SlowOnHitBonus);
    }
};

} // namespace game

#pragma once
// Splash on kill: all but stops the units around a kill for a while; afterwards
// they cannot be stunned or frightened for as long again.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class AOEStunOnKill : public AOEOnKillModule {
public:
    static constexpr float SlowPercentage = 0.0001f; // the speed factor while stunned

    float Duration = 0;                // seconds, before the splash modifier
    std::vector<float> StunOnHitBonus; // seconds added per StunOnHit partner, by its level - 1

    AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                  std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        AOEOnKillModule::Fields(v);
        v("Duration", Duration);
        v("StunOnHitBonus", StunOnHitBonus);
    }
};

} // namespace game

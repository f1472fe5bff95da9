#pragma once
// On-hit buff: all but stops the unit for a while; afterwards it cannot be
// stunned or frightened for as long again.
#include <vector>

#include "modules/ModuleFamilies.h"

namespace game {

class StunOnHit : public OnHitBuffModule {
public:
    static constexpr float SlowPercentage = 0.0001f; // speed factor while stunned

    std::vector<float> AOEStunOnKillBonus; // duration added per AOEStunOnKill partner, by its level - 1

    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnHitBuffModule::Fields(v);
        v("AOEStunOnKillBonus", AOEStunOnKillBonus);
    }
};

} // namespace game

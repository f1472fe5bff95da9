#pragma once
// On-kill: gives the player extra souls for kills ("add_extra_soul").
#include "modules/ModuleFamilies.h"

namespace game {

class LivesUpOnKill : public OnKillModule {
public:
    float LivesPerKill = 0; // souls per kill: the whole part for sure, the fraction as a chance

    OnKillHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                         std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) {
        OnKillModule::Fields(v);
        v("LivesPerKill", LivesPerKill);
    }
};

} // namespace game

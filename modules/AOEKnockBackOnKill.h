#pragma once
// Splash on kill, unfinished: declared in the family without an effect. It gives
// no hook and describes itself by its class line alone; its radius still counts.
#include "modules/ModuleFamilies.h"

namespace game {

class AOEKnockBackOnKill : public AOEOnKillModule {
public:
    AOEOnKillVictimHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                  std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { AOEOnKillModule::Fields(v); }
};

} // namespace game

#pragma once
// An extra-attack module without an effect yet: it adds no hook and its text
// is its class line.
#include "modules/ModuleFamilies.h"

namespace game {

class SplitShot : public AddAttacksModule {
public:
    AddAttacksHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                             const OnHitHook& onHit, const OnHitBuffHook& onHitBuff,
                                             const OnKillHook& onKill, const AOEOnKillHook& aOEOnKill,
                                             std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { AddAttacksModule::Fields(v); }
};

} // namespace game

#pragma once
// On-hit, unfinished: it has no effect, gives no hook and describes only its class.
#include "modules/ModuleFamilies.h"

namespace game {

class KnockBackOnHit : public OnHitModule {
public:
    OnHitHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                        std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { OnHitModule::Fields(v); }
};

} // namespace game

#pragma once
// On-hit buff, unfinished: it has no effect, gives no hook and describes only its class.
#include "modules/ModuleFamilies.h"

namespace game {

class Infest : public OnHitBuffModule {
public:
    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { OnHitBuffModule::Fields(v); }
};

} // namespace game

#pragma once
// On-kill, unfinished: declared in the family without an effect. It gives no
// hook and describes itself by its class line alone.
#include "modules/ModuleFamilies.h"

namespace game {

class RaiseDead : public OnKillModule {
public:
    OnKillHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                         std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { OnKillModule::Fields(v); }
};

} // namespace game

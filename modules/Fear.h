#pragma once
// On-hit buff: sends the unit back the way it came for a while; afterwards it
// cannot be frightened or stunned for twice as long.
#include "modules/ModuleFamilies.h"

namespace game {

class Fear : public OnHitBuffModule {
public:
    OnHitBuffHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                            std::vector<ModuleRelation>& modRelationships) const override;

    template <class V> void Fields(V& v) { OnHitBuffModule::Fields(v); }
};

} // namespace game

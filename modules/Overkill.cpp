#include "modules/Overkill.h"

namespace game {

OnKillHook::Handler Overkill::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                         std::vector<ModuleRelation>& modRelationships) const {
    modRelationships.clear();
    desc.assign(1, SpriteName() + NL);
    return {};
}

} // namespace game

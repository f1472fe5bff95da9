/*
 * Replaces whatever the caller's lists held with one class line and no relations, and returns an
 * empty handler.
 */
#include "modules/RaiseDead.h"

namespace game {

OnKillHook::Handler RaiseDead::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                         std::vector<ModuleRelation>& modRelationships) const {
    modRelationships.clear();
    desc.assign(1, SpriteName() + NL);
    return {};
}

} // namespace game

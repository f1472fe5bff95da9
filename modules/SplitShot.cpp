/*
 * Gives the caller no relations, one description line and an empty handler, and reads none of the
 * hooks passed in.
 */
#include "modules/SplitShot.h"

namespace game {

AddAttacksHook::Handler SplitShot::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                                    const OnHitHook&, const OnHitBuffHook&, const OnKillHook&,
                                                    const AOEOnKillHook&,
                                                    std::vector<ModuleRelation>& modRelationships) const {
    // Drops whatever the caller's vector held before.
    modRelationships.clear();
    desc.assign(1, SpriteName() + NL);
    return {};
}

} // namespace game

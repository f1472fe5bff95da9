/*
 * Clears the relations, leaves one description line and returns an empty handler, which SumEffects
 * does not add to the splash.
 */
#include "modules/AOEKnockBackOnKill.h"

namespace game {

AOEOnKillVictimHook::Handler AOEKnockBackOnKill::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                                  std::vector<ModuleRelation>& modRelationships) const {
    modRelationships.clear();
    desc.assign(1, SpriteName() + NL);
    return {};
}

} // namespace game

/*
 * Ignores the module set, lets DescribeUnfinished overwrite both output lists and returns an empty
 * handler.
 */
#include "modules/Infest.h"

#include "modules/HitEffectTools.h"

namespace game {

OnHitBuffHook::Handler Infest::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    DescribeUnfinished(*this, desc, modRelationships);
    return {};
}

} // namespace game

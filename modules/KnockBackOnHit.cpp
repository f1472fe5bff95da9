/*
 * Does nothing on a hit: the set is ignored, the text is cut to one line and the returned handler
 * is empty.
 */
#include "modules/KnockBackOnHit.h"

#include "modules/HitEffectTools.h"

namespace game {

OnHitHook::Handler KnockBackOnHit::CalculateEffects(const ModuleSet&, std::vector<std::string>& desc,
                                                    std::vector<ModuleRelation>& modRelationships) const {
    DescribeUnfinished(*this, desc, modRelationships);
    return {};
}

} // namespace game

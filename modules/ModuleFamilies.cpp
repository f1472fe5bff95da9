/*
 * Each family's SumEffects hands its own family and hook type to CombineFamily, which lets the
 * first entry of each member class calculate over the whole set and gathers the handlers in set
 * order.
 */
#include "modules/ModuleFamilies.h"

namespace game {

OnHitHook OnHitModule::SumEffects(const ModuleSet& modules) { return CombineFamily<OnHitModule, OnHitHook>(modules); }

OnHitBuffHook OnHitBuffModule::SumEffects(const ModuleSet& modules) {
    return CombineFamily<OnHitBuffModule, OnHitBuffHook>(modules);
}

OnKillHook OnKillModule::SumEffects(const ModuleSet& modules) {
    return CombineFamily<OnKillModule, OnKillHook>(modules);
}

// AOEOnKillModule::SumEffects, the splash family's own combination, is in AOEOnKillModule.cpp.

BaseBonusHook BaseBonusModule::SumEffects(const ModuleSet& modules) {
    return CombineFamily<BaseBonusModule, BaseBonusHook>(modules);
}

StaticBonusHook StaticBonusModule::SumEffects(const ModuleSet& modules) {
    return CombineFamily<StaticBonusModule, StaticBonusHook>(modules);
}

AddAttacksHook AddAttacksModule::SumEffects(const ModuleSet& modules, const OnHitHook& onHit,
                                            const OnHitBuffHook& onHitBuff, const OnKillHook& onKill,
                                            const AOEOnKillHook& aOEOnKill) {
    // The four hooks reach each member's CalculateEffects between desc and the relations, in
    // exactly this order, so they have to be combined before this family is.
    return CombineFamily<AddAttacksModule, AddAttacksHook>(modules, onHit, onHitBuff, onKill, aOEOnKill);
}

} // namespace game

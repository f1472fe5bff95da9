/*
 * Adds an on-hit strike worth a share of the target's health, which a unit can suffer once in its
 * life. CalculateEffects folds the module set into one PercentDamageEffect and binds DealPercent
 * to it, so the set is read when the handler is built and not on every hit. What carries over from
 * hit to hit is the marker buff on the target, which belongs to the unit and not to the tower.
 */
#include "modules/PercentDamage.h"

#include <limits>

#include "battle/Buff.h"
#include "battle/TowerBase.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
// The totals of one calculation, shared with the handler and passed to DealPercent as const.
struct PercentDamageEffect {
    float actualPercent = 0;
    bool FromMaxHp = false;
    float EnergyOnHitModifier = 0;
    OnHitHook::Handler EnAction;
    int duplicates = 0;
};

void DealPercent(const PercentDamageEffect& e, TowerBase* tower, ITarget* target, float /*damage*/, float modifier) {
    if (!tower || !target) return;
    // The marker lasts the unit's life: one percentage hit per life, from the first tower to land one.
    Buff* marker = Buff::AddBuff(target, tower, BuffTypeOf<PercentDamage>(), std::numeric_limits<float>::max(), 1,
                                 BuffTag::None, false, false, tower->MyElement());
    // No marker means no strike, and the energy partner is not run either.
    if (!marker) return;
    // Health is read before the strike lands. With BasePercent 0.05 and a DamageUp bonus of 0.02,
    // a unit at 400 of 1000 takes 28 at modifier 1, or 70 once FromMaxHp is set.
    const float v = (e.FromMaxHp ? target->MaxHP() : target->HP()) * e.actualPercent * modifier;
    DealModuleDamage(*tower, target, v);
    // The partner is given the percentage damage v, not the damage of the hit that set it off, and
    // its own modifier.
    if (e.EnAction) e.EnAction(tower, target, v, e.EnergyOnHitModifier);
}
} // namespace

OnHitHook::Handler PercentDamage::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                   std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<PercentDamageEffect>();
    effect->actualPercent = BasePercent;
    effect->EnergyOnHitModifier = EnergyOnHitModifier;
    ValueLine basePercentDesc("BasePercent", BasePercent);
    std::string otherDesc;
    auto note = [&](const char* line) {
        if (!otherDesc.empty()) otherDesc += NL;
        otherDesc += line;
    };
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (Is<DamageUp>(&mode)) {
            const float amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            effect->actualPercent += amount;
            basePercentDesc.Add(amount, entry);
            calc.Relate<DamageUp>(true);
        } else if (Is<PercentDamage>(&mode)) {
            // A second copy switches to the share of the maximum health; further copies add nothing.
            ++effect->duplicates;
            const bool first = !effect->FromMaxHp;
            if (first) {
                effect->FromMaxHp = true;
                note("|PercentDamage|PercentDamage");
            }
            calc.Relate<PercentDamage>(first);
        } else if (const EnergyOnHit* partner = As<EnergyOnHit>(&mode); partner && !effect->EnAction) {
            // The partner is calculated against the whole set, so its own partners count. Its text
            // and relations go into these two throwaway lists and do not mix with this module's.
            std::vector<std::string> innerDesc;
            std::vector<ModuleRelation> temp1;
            effect->EnAction = partner->CalculateEffects(modules, innerDesc, temp1);
            note("|PercentDamage|EnergyOnHit");
        }
    });
    calc.Finish({&basePercentDesc}, otherDesc);
    return BindEffect<OnHitHook::Handler>(std::move(effect), "PercentDamage", DealPercent);
}

} // namespace game

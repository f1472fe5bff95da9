/*
 * Builds the per-victim handler of a kill splash whose damage is a share of the killed unit's
 * maximum health. CalculateEffects walks the module set once, adding damage bonuses and fetching
 * the energy and lives partners' handlers, then binds the result to DamageVictim. The family's
 * SumEffects finds the victims, owns the radius and carries some hit partners itself, so those
 * partners and the radius bonus appear here as description only.
 */
#include "modules/AOEDamageOnKill.h"

#include "battle/ITarget.h"
#include "modules/AOEUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/EnergyOnKill.h"
#include "modules/Fear.h"
#include "modules/KillEffectTools.h"
#include "modules/LivesUpOnKill.h"
#include "modules/ModuleCalculation.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"

namespace game {

namespace {
// The summed damage share, with a modifier and a handler for each partner. A handler stays empty
// when its partner is absent from the set.
struct AOEDamageOnKillEffect {
    float actualDamagePercentage = 0;
    float EnergyOnHitModifier = 0;
    float EnergyOnKillModifier = 0;
    float LivesUpOnKillModifier = 0;
    OnHitHook::Handler EnergyOnHitAction;
    OnKillHook::Handler EnergyOnKillAction;
    OnKillHook::Handler LivesUpOnKillAction;
};

void DamageVictim(const AOEDamageOnKillEffect& e, TowerBase* tB, ITarget* killedTarget, ITarget* t, float modifier) {
    if (!killedTarget || !t) return;
    // Scales with the unit that died, not with the victim: a kill with 200 maximum health, a share
    // of 0.25 and a modifier of 0.5 deals 25 to each victim.
    const float damage = killedTarget->MaxHP() * e.actualDamagePercentage * modifier;
    DealSplashDamage(tB, t, damage);
    // Runs before the health check, so a victim that the splash kills still counts as hit. Its
    // modifier is passed unscaled, because the damage beside it already includes the splash
    // modifier.
    if (e.EnergyOnHitAction) e.EnergyOnHitAction(tB, t, damage, e.EnergyOnHitModifier);
    // Only a victim the splash brought to 0 or below counts as a kill.
    if (t->HP() > 0) return;
    // The kill handlers receive no damage value, so the splash modifier has to be multiplied in
    // here: 0.5 with a splash modifier of 0.5 hands on 0.25.
    if (e.EnergyOnKillAction) e.EnergyOnKillAction(tB, t, e.EnergyOnKillModifier * modifier);
    if (e.LivesUpOnKillAction) e.LivesUpOnKillAction(tB, t, e.LivesUpOnKillModifier * modifier);
}

// The first entry's hook of a partner's family calculation over the same set.
template <class Family> auto PartnerAction(const ModulePrototype& mode, const ModuleSet& modules) {
    std::vector<std::string> desc;
    std::vector<ModuleRelation> relations;
    // The cast is not checked, so callers must first make sure that the module belongs to Family.
    return As<Family>(&mode)->CalculateEffects(modules, desc, relations);
}
} // namespace

AOEOnKillVictimHook::Handler AOEDamageOnKill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                               std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AOEDamageOnKillEffect>();
    effect->actualDamagePercentage = DamagePercentage;
    effect->EnergyOnHitModifier = EnergyOnHitModifier;
    effect->EnergyOnKillModifier = EnergyOnKillModifier;
    effect->LivesUpOnKillModifier = LivesUpOnKillModifier;
    const float PercentIncrease = 1;
    ValueLine damagePercentageDesc("DamagePercentage", DamagePercentage);
    ValueLine aOEDesc("AOE", AOE);
    std::string otherDesc;
    auto note = [&](const ModulePrototype& mode) {
        if (!otherDesc.empty()) otherDesc += NL;
        otherDesc += std::string(MOD) + "AOEDamageOnKill" + MOD + mode.SpriteName();
    };
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const AOEDamageOnKill* copy = As<AOEDamageOnKill>(&mode)) {
            // A copy adds a part of its own share, so copies with different values stack by
            // different amounts.
            const float amount = copy->DamagePercentage * SelfStackPercent;
            effect->actualDamagePercentage += amount;
            damagePercentageDesc.Add(amount, entry);
        } else if (Is<DamageHeatUp>(&mode)) {
            const float amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            effect->actualDamagePercentage += amount;
            damagePercentageDesc.Add(amount, entry);
            calc.Relate<DamageHeatUp>(true);
        } else if (Is<DamageUp>(&mode)) {
            const float amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            effect->actualDamagePercentage += amount;
            damagePercentageDesc.Add(amount, entry);
            calc.Relate<DamageUp>(true);
        } else if (Is<AOEUp>(&mode)) {
            // Reaches the description alone. SumEffects adds the same kind of bonus to the real
            // radius, so adding it to the effect as well would serve no purpose.
            const float amount = calc.CodeBonus(AOEUpBonus, "AOEUpBonus", mode);
            aOEDesc.Add(amount, entry);
        } else if (Is<EnergyOnHit>(&mode)) {
            // One handler is enough, since it is calculated over the whole set; taking more would
            // pay the same energy several times per victim.
            if (effect->EnergyOnHitAction) return;
            note(mode);
            effect->EnergyOnHitAction = PartnerAction<OnHitModule>(mode, modules);
        } else if (Is<EnergyOnKill>(&mode)) {
            // Stored as a kill handler, so it runs just for victims left at 0 health or below,
            // unlike the energy-on-hit handler above.
            if (effect->EnergyOnKillAction) return;
            note(mode);
            effect->EnergyOnKillAction = PartnerAction<OnKillModule>(mode, modules);
        } else if (Is<LivesUpOnKill>(&mode)) {
            if (effect->LivesUpOnKillAction) return;
            note(mode);
            effect->LivesUpOnKillAction = PartnerAction<OnKillModule>(mode, modules);
        } else if (Is<PercentDamage>(&mode) || Is<Fear>(&mode) ||
                   Is<SlowOnHit>(&mode) || Is<StunOnHit>(&mode)) {
            // Adds a line for each such module and no handler, since SumEffects attaches these
            // partners to the splash. It leaves out SlowOnHit or StunOnHit when the set holds the
            // matching splash module.
            note(mode);
        }
    });
    effect->actualDamagePercentage *= PercentIncrease;
    // Comes after the walk, once the value lines and partner notes are complete.
    calc.Finish({&aOEDesc, &damagePercentageDesc}, otherDesc);
    return BindEffect<AOEOnKillVictimHook::Handler>(std::move(effect), "AOEDamageOnKill", DamageVictim);
}

} // namespace game

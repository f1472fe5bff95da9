/*
 * Builds an on-hit handler that may leave a burning pool where the target stands. CalculateEffects
 * sums the module set once into a shared effect, which is read-only from then on. On a hit,
 * LeavePool rolls the chance and hands the visuals manager a callback, and that callback,
 * ReachUnit, keeps a very short buff on each unit it is given. The buff's fixed-time hook deals
 * the damage through BurnInPool, and its death hook raises the kill effects. Towers and units are
 * held as Refs and looked up again at each call, since a pool can outlast either.
 */
#include "modules/AOEBurn.h"

#include "battle/Buff.h"
#include "battle/TowerBase.h"
#include "engine/loop/Time.h"
#include "engine/util/Random.h"
#include "modules/AOEUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EnergyOnHit.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "modules/PercentDamage.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
// The totals for one calculated module, shared by the handler, the pool callback and the buff
// hooks. The two plain handlers stay empty when the set has no such partner, so they are tested
// before each call.
struct AOEBurnEffect {
    float actualCreationChance = 0;
    float actualDuration = 0;
    float actualDPSPercentage = 0;
    float actualPoolAOE = 0;
    OnHitHook::Handler EnergyOnHitAction;
    OnHitHook::Handler PercentAction;
    OnHitBuffHook OnHitBuffAction;
    OnKillHook OnKillAction;
    AOEOnKillHook AoeOnKillAction;
};

// One physics step of a unit standing in a pool of `tower`'s.
void BurnInPool(const AOEBurnEffect& e, TowerBase& tower, ITarget* unit) {
    // Passes damage 0, because this partner runs before the step's own damage has been worked out.
    if (e.PercentAction) e.PercentAction(&tower, unit, 0, 1);
    // The share is per second, so it is scaled by the step length. With gun damage 100, a share of
    // 0.5 and a step of 0.02 s, each step deals 1, which adds up to 50 per second.
    const float d = FirstGunDamage(tower) * e.actualDPSPercentage * engine::Time::fixedDeltaTime();
    DealModuleDamage(tower, unit, d);
    // Gets the small damage of this one step, not the gun's full damage, so whatever it derives
    // from damage follows the burn rate.
    if (e.EnergyOnHitAction) e.EnergyOnHitAction(&tower, unit, d, 1);
    e.OnHitBuffAction.Raise(&tower, unit, 1);
}

// The pool's per-unit callback: refreshes the unit's one pool buff, and wires a new one.
void ReachUnit(const std::shared_ptr<const AOEBurnEffect>& effect, const engine::Ref<TowerBase>& towerRef,
               ITarget* unit) {
    TowerBase* tower = towerRef.get();
    // A pool that outlives its sold tower burns nothing.
    if (!tower || !unit) return;
    // The buff lasts 1.2 steps, 0.024 s at a step of 0.02 s. That bridges the gap to the next
    // refresh, yet runs out soon after the unit leaves the pool or the pool ends.
    Buff* buff = Buff::AddBuff(unit, tower, BuffTypeOf<AOEBurn>(), engine::Time::fixedDeltaTime() * 1.2f, 1,
                               BuffTag::None, false, false, tower->MyElement());
    // With no buff handed back there is nothing to wire, and the hooks are not added a second
    // time.
    if (!buff) return;
    engine::Ref<ITarget> unitRef(unit);
    // The damage hangs on the buff rather than on the pool callback, so a unit standing in
    // overlapping pools of one tower has a single buff to burn it.
    buff->AddOnFixedTimeUpdate(Buff::Hook(engine::DelegateKey{buff, "AOEBurn tick"}, [effect, towerRef, unitRef] {
        TowerBase* t = towerRef.get();
        ITarget* u = unitRef.get();
        if (t && u) BurnInPool(*effect, *t, u);
    }));
    // The hook does not ask what dealt the last blow: a death under this buff raises the tower's
    // kill effects with the dead unit as target.
    buff->AddOnDie(Buff::DieHook(engine::DelegateKey{buff, "AOEBurn death"},
                                 [effect, towerRef, unitRef](IBaseControl*) {
                                     TowerBase* t = towerRef.get();
                                     ITarget* u = unitRef.get();
                                     if (!t || !u) return;
                                     effect->OnKillAction.Raise(t, u, 1);
                                     effect->AoeOnKillAction.Raise(t, u, 1, 1);
                                 }));
}

void LeavePool(const std::shared_ptr<const AOEBurnEffect>& effect, TowerBase* tower, ITarget* target, float /*damage*/,
               float modifier) {
    if (!tower || !target) return;
    // The comparison is strict, so a chance of 0 leaves no pool even when the roll is exactly 0.
    if (!(engine::Random::value() < effect->actualCreationChance)) return;
    EffectsVisualManager* manager = EffectsVisualManager::Link();
    if (!manager) return;
    engine::Ref<TowerBase> towerRef(tower);
    // The hit's modifier scales the lifetime but not the radius: a duration of 4 with modifier 0.5
    // gives a 2 second pool of full size. The callback captures the effect by shared pointer, so
    // the pool can go on burning after the handler is gone.
    manager->SetUpAoeBurn(effect->actualPoolAOE, effect->actualDuration * modifier,
                          [effect, towerRef](ITarget* unit) { ReachUnit(effect, towerRef, unit); }, tower->MyElement(),
                          target->GlobalPosition());
}
} // namespace

OnHitHook::Handler AOEBurn::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                             std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AOEBurnEffect>();
    effect->actualCreationChance = CreationChance;
    // Held as a float because LeavePool multiplies it by a modifier that may be fractional.
    effect->actualDuration = static_cast<float>(Duration);
    effect->actualDPSPercentage = DamagePercentage;
    effect->actualPoolAOE = PoolAOE;
    // These three hooks already combine their whole families, so the walk below only adds
    // description lines for such modules and must not add their effects again.
    effect->OnHitBuffAction = OnHitBuffModule::SumEffects(modules);
    effect->OnKillAction = OnKillModule::SumEffects(modules);
    effect->AoeOnKillAction = AOEOnKillModule::SumEffects(modules);
    ValueLine creationChanceDesc("CreationChance", CreationChance);
    ValueLine durationDesc("Duration", Duration);
    ValueLine damagePercentageDesc("DamagePercentage", DamagePercentage);
    ValueLine poolAOEDesc("PoolAOE", PoolAOE);
    std::string otherDesc;
    auto note = [&](const std::string& line) {
        if (!otherDesc.empty()) otherDesc += NL;
        otherDesc += line;
    };
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const AOEBurn* copy = As<AOEBurn>(&mode)) {
            // Uses the copy's own share, not this module's. If SelfStackPercent were 0.5, a copy
            // with 0.4 would add 0.2.
            const float amount = copy->DamagePercentage * SelfStackPercent;
            effect->actualDPSPercentage += amount;
            damagePercentageDesc.Add(amount, entry);
        } else if (Is<AOEUp>(&mode)) {
            const float amount = calc.Bonus(AOEUpBonus, "AOEUpBonus", mode);
            // Each bonus goes both into the effect and into its description line; changing one
            // without the other would make the text disagree with the pool.
            effect->actualPoolAOE += amount;
            poolAOEDesc.Add(amount, entry);
            calc.Relate<AOEUp>(true);
        } else if (Is<DamageHeatUp>(&mode)) {
            const float amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            effect->actualDPSPercentage += amount;
            damagePercentageDesc.Add(amount, entry);
            calc.Relate<DamageHeatUp>(true);
        } else if (Is<DamageUp>(&mode)) {
            const float amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            effect->actualDPSPercentage += amount;
            damagePercentageDesc.Add(amount, entry);
            calc.Relate<DamageUp>(true);
        } else if (const EnergyOnHit* energy = As<EnergyOnHit>(&mode)) {
            if (effect->EnergyOnHitAction) return; // later ones are copies inside the first one's own value
            std::vector<std::string> innerDesc;
            std::vector<ModuleRelation> temp1;
            // The partner's text and relations go into throwaway lists, so they do not mix with
            // this module's own.
            effect->EnergyOnHitAction = energy->CalculateEffects(modules, innerDesc, temp1);
            note("|AOEBurn|EnergyOnHit");
            calc.Relate<EnergyOnHit>(true);
        } else if (const PercentDamage* percent = As<PercentDamage>(&mode)) {
            // The first partner's calculation covers the same set, so a second one adds neither a
            // handler nor another line.
            if (effect->PercentAction) return;
            std::vector<std::string> innerDesc;
            std::vector<ModuleRelation> temp1;
            effect->PercentAction = percent->CalculateEffects(modules, innerDesc, temp1);
            note("|AOEBurn|PercentDamage");
            calc.Relate<PercentDamage>(true);
        } else if (Is<OnHitBuffModule>(&mode) || Is<OnKillModule>(&mode) || Is<AOEOnKillModule>(&mode)) {
            note("|AOEBurn|" + mode.SpriteName());
        }
    });
    calc.Finish({&creationChanceDesc, &durationDesc, &damagePercentageDesc, &poolAOEDesc}, otherDesc);
    // From here on the effect is const: hooks from several pools read the same object, so no call
    // may alter it.
    std::shared_ptr<const AOEBurnEffect> bound = std::move(effect);
    // The address serves as the handler's identity. The lambda holds the effect alive, so the
    // address is not reused while the handler exists.
    const AOEBurnEffect* key = bound.get();
    return OnHitHook::Handler(engine::DelegateKey{key, "AOEBurn"},
                              [bound](TowerBase* tower, ITarget* target, float damage, float modifier) {
                                  LeavePool(bound, tower, target, damage, modifier);
                              });
}

} // namespace game

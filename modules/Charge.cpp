/*
 * Builds up a tower gun's damage in steps between attacks and takes the extra off again when an
 * attack starts. Calculate sums the maximum share, Installer binds it to a handler, and
 * InstallCharge sets up one ChargeState per installation. The buff's fixed update drives FixedStep
 * and the tower's attack event drives Release; both work on that one state, which their hooks keep
 * alive together.
 */
#include "modules/Charge.h"

#include <limits>

#include "battle/Buff.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "visuals/EffectsVisualManager.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {

// One tower's charge, from one installation.
struct ChargeState {
    std::shared_ptr<const ChargeEffect> effect;
    engine::Ref<TowerBase> tower;
    engine::Ref<ModuleAttacker> gun;
    float step = 0;  // damage added per charge step
    float delay = 0; // game seconds between steps
    int stepsLeft = 0;
    // What the steps have added to the gun so far; Release takes off exactly this much, leaving
    // other additions to the gun's damage alone.
    float charged = 0;
    float nextTime = 0;

    void FixedStep() {
        ModuleAttacker* g = gun.get();
        // Because nextTime starts at 0, the first step after installation needs no wait once game
        // time is past 0.
        if (!g || stepsLeft <= 0 || !(nextTime < engine::Time::time())) return;
        charged += step;
        g->SetDamage(g->Damage() + step);
        stepsLeft -= 1;
        // The gauge runs up to 100: with 4 stacks and 3 steps left it shows 25, with none left
        // 100. A step was left on entry, and stepsLeft is only ever filled from MaxStacks, so the
        // divisor is above 0 here.
        if (EffectsVisualManager* fx = EffectsVisualManager::Link())
            fx->SetChargeValue(tower.get(), 100 - static_cast<float>(stepsLeft) / effect->MaxStacks * 100);
        nextTime = engine::Time::time() + delay;
    }

    // The shot that starts an attack has taken the charge already: it goes out with it.
    void Release() {
        if (ModuleAttacker* g = gun.get()) g->SetDamage(g->Damage() - charged);
        charged = 0;
        // The full number of steps is available again, but nextTime is left as it was, so a wait
        // begun by the last step carries over into the new charge.
        stepsLeft = effect->MaxStacks;
        if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->SetChargeValue(tower.get(), 0);
    }
};

void InstallCharge(TowerBase* tower, const std::shared_ptr<const ChargeEffect>& effect) {
    if (!tower) return;
    // The new level's charge replaces the old one, whose end takes its gauge away.
    Buff* buff = Buff::AddBuff(*tower->gameObject(), tower, BuffTypeOf<Charge>(),
                               std::numeric_limits<float>::infinity(), 0, BuffTag::None, true, true);
    ModuleAttacker* gun = tower->Gun();
    if (!buff || !gun) return;
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->AddCharge(tower);
    auto state = std::make_shared<ChargeState>();
    state->effect = effect;
    state->tower = tower;
    state->gun = gun;
    // A gun damage of 50, a maximum share of 1 and 4 stacks give steps of 12.5, so a full charge
    // doubles the damage. The gun is read once, at installation; a later change to its damage does
    // not alter the step. Without stacks the step is 0, which avoids dividing by zero.
    state->step = effect->MaxStacks > 0 ? gun->Damage() * effect->actualMaxDamage / effect->MaxStacks : 0;
    state->delay = gun->AttackDelay();
    state->stepsLeft = effect->MaxStacks;
    buff->AddOnFixedTimeUpdate(Buff::Hook(engine::DelegateKey{state.get(), "charge step"}, [state] { state->FixedStep(); }));
    tower->OnAttackTower.Add(engine::Event<TowerBase*, ITarget*>::Handler(
        engine::DelegateKey{state.get(), "charge release"}, [state](TowerBase*, ITarget*) { state->Release(); }));
    engine::Ref<TowerBase> towerRef(tower);
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{state.get(), "charge end"}, [towerRef] {
        if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->RemoveCharge(towerRef.get());
    }));
}

} // namespace

std::shared_ptr<ChargeEffect> Charge::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<ChargeEffect>();
    effect->actualMaxDamage = MaxDamage;
    effect->MaxStacks = MaxStacks;
    ValueLine maxStacksDesc("MaxStacks", MaxStacks);
    ValueLine maxDamageDesc("MaxDamage", MaxDamage);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (Is<DamageHeatUp>(&mode)) {
            amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            calc.Relate<DamageHeatUp>(true);
        } else if (const Charge* copy = As<Charge>(&mode)) {
            amount = copy->MaxDamage * SelfStackPercent;
            calc.Relate<Charge>(false);
        } else if (Is<DamageUp>(&mode)) {
            amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            calc.Relate<DamageUp>(true);
        } else {
            return;
        }
        effect->actualMaxDamage += amount;
        maxDamageDesc.Add(amount, entry);
    });
    calc.Finish({&maxStacksDesc, &maxDamageDesc});
    return effect;
}

BaseBonusHook::Handler Charge::Installer(std::shared_ptr<const ChargeEffect> effect) {
    // The key must be read first, because the capture below moves effect and leaves it empty.
    const void* key = effect.get();
    return BaseBonusHook::Handler(engine::DelegateKey{key, "Charge"},
                                  [effect = std::move(effect)](TowerBase* tower) { InstallCharge(tower, effect); });
}

BaseBonusHook::Handler Charge::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    return Installer(Calculate(modules, desc, modRelationships));
}

} // namespace game

/*
 * Makes a tower stronger at the price of random shut-downs at the start of an attack. Calculate
 * folds the set into a SelfDestructEffect, Installer subscribes it to the tower's attack event,
 * and MaybeShutDown draws the chance on each attack. A shut-down lives as a buff on the tower,
 * whose hooks keep the AI off and turn it on again at the end. Shut-downs can overlap, so the end
 * hook looks for others before it wakes the tower.
 */
#include "modules/SelfDestruct.h"

#include "battle/Buff.h"
#include "battle/IUnitAI.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/util/Random.h"
#include "visuals/EffectsVisualManager.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {

// Accepts a missing tower or a tower without an AI, so callers can pass a reference that has
// expired.
void SwitchAI(TowerBase* tower, bool on) {
    if (!tower) return;
    if (IUnitAI* ai = tower->MyAI()) ai->SetTurnedOn(on);
}

// One attack start: the chance to shut the tower down, with its payout.
void MaybeShutDown(TowerBase* tower, const SelfDestructEffect& effect) {
    // With a DisableChance of 0.1, a drawn value of 0.25 ends here and 0.05 goes on.
    if (!tower || engine::Random::value() > effect.DisableChance) return;
    // The payout comes before the buff is made, so it does not depend on one. A bonus of 0.2 on
    // 150 energy spent pays 30.
    if (effect.ActualEnergyOnKillBonus > 0)
        tower->SetEnergy(tower->Energy() + effect.ActualEnergyOnKillBonus * static_cast<float>(tower->GetSpendEnergy()));
    for (int i = 0; i < effect.LivesUpOnKillCount; ++i)
        Messenger<>::Broadcast(GameEvents::ADD_EXTRA_SOUL, MessengerMode::DONT_REQUIRE_LISTENER);
    const ModuleAttacker* gun = tower->Gun();
    // The length is counted in attack delays: a factor of 20 with a delay of 0.5 gives 10. Without
    // a gun it is 0.
    const float duration = effect.actualDisableDurationK * (gun ? gun->AttackDelay() : 0);
    // Every shut-down is a buff of its own with its own length.
    Buff* buff = Buff::AddBuff(*tower->gameObject(), tower, BuffTypeOf<SelfDestruct>(), duration, 1, BuffTag::Control,
                               true, false);
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) {
        const engine::Vector3 at = tower->transform()->position();
        fx->ShowShortDisable(at + tower->transform()->up() * 100, at);
    }
    SwitchAI(tower, false);
    if (!buff) return;
    // The hooks can outlive the tower or the buff, so they hold references and check them at each
    // call instead of keeping raw pointers.
    engine::Ref<TowerBase> towerRef(tower);
    engine::Ref<Buff> buffRef(buff);
    // Switching off once is not enough: other code may turn the AI on during the shut-down, and
    // this puts it off again at every fixed update.
    buff->AddOnFixedTimeUpdate(
        Buff::Hook(engine::DelegateKey{buff, "shut-down hold"}, [towerRef] { SwitchAI(towerRef.get(), false); }));
    // A level change ends the shut-down.
    const TowerLevelUpEvent::Handler onLevel(engine::DelegateKey{buff, "shut-down level"}, [buffRef](TowerBase*) {
        if (Buff* b = buffRef.get()) engine::DestroyImmediate(b);
    });
    // The same handler object is captured by the end hook, which needs it to unsubscribe.
    tower->OnLevelUpEvent.Add(onLevel);
    const Buff* self = buff; // identity only
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "shut-down end"}, [towerRef, onLevel, self] {
        TowerBase* t = towerRef.get();
        if (!t) return;
        // Done before the early returns below, so a sold tower does not keep the handler of a
        // finished buff.
        t->OnLevelUpEvent.Remove(onLevel);
        // A sold tower stays off, and so does one that another shut-down still holds.
        if (!t->isSpawned || t->IsSold()) return;
        // With two shut-downs running, the first to end finds the other and leaves the AI off; the
        // last one finds none and turns it on. The ending buff may still be listed among the
        // components, hence the comparison with `self`.
        for (const Buff* other : t->gameObject()->GetComponents<Buff>())
            if (other != self && other->BuffType == BuffTypeOf<SelfDestruct>()) return;
        SwitchAI(t, true);
    }));
}

// The on-kill partners are told by class name: their family sits apart from this one.
bool IsClass(const ModulePrototype& m, const char* name) { return m.SpriteName() == name; }
} // namespace

// The damage bonus and the length factor grow together as copies are added, while DisableChance
// stays that of this module. The description is put together here by hand instead of through
// calc.Finish.
std::shared_ptr<SelfDestructEffect> SelfDestruct::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                            std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<SelfDestructEffect>();
    effect->DisableChance = DisableChance;
    effect->actualDamageIncrease = TowerDamageBonus;
    effect->actualDisableDurationK = DisableDurationK;
    ValueLine damageIncreaseDesc("TowerDamageBonus", TowerDamageBonus);
    ValueLine disableDurationKDesc("DisableDurationK", DisableDurationK);
    ValueLine disableChanceDesc("DisableChance", DisableChance);
    std::string energyOnKillDesc;
    std::string notes;
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const SelfDestruct* copy = As<SelfDestruct>(&mode)) {
            const float B = TowerDamageBonus, p = DisableChance, k = DisableDurationK;
            // D is the running bonus with this copy included, while B, p and k stay this module's
            // own values, the fixed point of comparison.
            const float D = effect->actualDamageIncrease + copy->TowerDamageBonus;
            effect->actualDamageIncrease = D;
            damageIncreaseDesc.Add(copy->TowerDamageBonus, entry);
            // The factor keeps (1 + D) / (1 + p K) at (1 + B) / (1 + p k): one module's average
            // output per attack. Without a chance nothing shuts down, so the factor stays.
            if (p == 0) return;
            // With B = 1, p = 0.1, k = 10 and a copy of 1, D is 2 and K = (1 + 3) / 0.2 = 20. Both
            // sides then agree: 3 / (1 + 2) and 2 / (1 + 1) are 1.
            const float K = (D - B + (D + 1) * p * k) / (p * (B + 1));
            // K is the full factor for all copies so far, so only the difference is added and
            // shown. A third equal copy gives K = 30, again a step of 10.
            const float step = K - effect->actualDisableDurationK;
            effect->actualDisableDurationK += step;
            disableDurationKDesc.Add(step, *this);
        } else if (IsClass(mode, "EnergyOnKill")) {
            const float bonus = calc.Bonus(EnergyOnKillBonus, "EnergyOnKillBonus", mode);
            effect->ActualEnergyOnKillBonus += bonus;
            // The label is written once, ahead of the first bonus; without such a partner the
            // piece stays empty.
            if (energyOnKillDesc.empty()) energyOnKillDesc = "EnergyOnKillBonus";
            energyOnKillDesc += SEP + Num(bonus) + MOD + "EnergyOnKill";
        } else if (IsClass(mode, "LivesUpOnKill")) {
            // Counts partners whatever their level: each one broadcasts one extra soul per
            // shut-down.
            effect->LivesUpOnKillCount += 1;
            if (!notes.empty()) notes += NL;
            notes += "|SelfDestruct|LivesUpOnKillCount";
        }
    });
    // No tower-bonus piece: the tower bonus is this module's main value line.
    desc.assign(1, SpriteName() + NL + damageIncreaseDesc.text() + NL + disableDurationKDesc.text() + NL +
                       disableChanceDesc.text() + NL + energyOnKillDesc + NL + calc.levelUpDesc() + NL + notes + NL +
                       GetCostString(modules));
    return effect;
}

BaseBonusHook::Handler SelfDestruct::Installer(std::shared_ptr<const SelfDestructEffect> effect) {
    // Read before `effect` is moved into the lambda, because the order in which the arguments
    // below are evaluated is not fixed. The address makes handlers of different calculations
    // distinct.
    const void* key = effect.get();
    return BaseBonusHook::Handler(engine::DelegateKey{key, "SelfDestruct"}, [effect = std::move(effect)](TowerBase* tower) {
        if (!tower) return;
        // The subscribed handler holds its own share of the effect, so the effect lives as long as
        // the subscription, even after the installer is gone.
        tower->OnAttackTower.Add(engine::Event<TowerBase*, ITarget*>::Handler(
            engine::DelegateKey{effect.get(), "shut-down chance"},
            [effect](TowerBase* t, ITarget*) { MaybeShutDown(t, *effect); }));
    });
}

BaseBonusHook::Handler SelfDestruct::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      std::vector<ModuleRelation>& modRelationships) const {
    return Installer(Calculate(modules, desc, modRelationships));
}

// A timed switch without a buff: once `t` has passed it turns the AI on without looking for other
// shut-downs. The tower is looked up again after the wait, as it may be gone by then.
engine::Routine SelfDestruct::DisableForTime(engine::Ref<TowerBase> tower, float t) {
    SwitchAI(tower.get(), false);
    co_await engine::Seconds{t};
    SwitchAI(tower.get(), true);
}

} // namespace game

/*
 * Raises a tower's gun with timed stacks, one attempt per attack. HeatUpInstaller subscribes to
 * the tower's attacks, AddStack creates the buff and works out its amount, and AddToGun applies
 * that amount with a plus at the start and a minus at the end. Between the two, a level-up handler
 * belonging to the stack keeps the bonus alive when the gun's values are replaced.
 */
#include "modules/HeatUpStacks.h"

#include "battle/Buff.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {

void AddToGun(ModuleAttacker* gun, HeatUpEffect::Stat stat, float amount) {
    if (!gun) return;
    switch (stat) {
    case HeatUpEffect::Stat::AttackSpeed: gun->SetAttackSpeed(gun->AttackSpeed() + amount); break;
    case HeatUpEffect::Stat::Damage: gun->SetDamage(gun->Damage() + amount); break;
    case HeatUpEffect::Stat::Range: gun->SetMaxRange(gun->MaxRange() + amount); break;
    }
}

// One attack of the tower: a new stack within the cap, or the cap's last stack lengthened.
void AddStack(TowerBase* tower, const HeatUpEffect& effect) {
    Buff* stack = Buff::AddBuff(*tower->gameObject(), tower, effect.buffType, effect.Duration, effect.actualMaxStacks,
                                BuffTag::None, false, false);
    // The gun is changed only once a buff exists, because the buff's end hook is what takes the
    // amount off again.
    if (!stack) return;
    ModuleAttacker* gun = tower->Gun();
    if (!gun) return;
    // Speed and damage stacks are shares of the level's value; range stacks compound.
    float amount = 0;
    // With a share of 0.1, a BaseDamage of 100 gives 10 for each stack, so three stacks add 30. A
    // range of 10 gives 1 for the first stack and 1.1 for the second, since MaxRange already
    // includes the first.
    switch (effect.stat) {
    case HeatUpEffect::Stat::AttackSpeed: amount = tower->BaseAttackSpeed * effect.actualPercentBonusPerBuff; break;
    case HeatUpEffect::Stat::Damage: amount = tower->BaseDamage * effect.actualPercentBonusPerBuff; break;
    case HeatUpEffect::Stat::Range: amount = gun->MaxRange() * effect.actualPercentBonusPerBuff; break;
    }
    const HeatUpEffect::Stat stat = effect.stat;
    AddToGun(gun, stat, amount);

    // A level change replaces the gun's values, this stack's share included: it is added again.
    engine::Ref<ModuleAttacker> gunRef(gun);
    // The stack's address in the key tells this handler from those of other stacks on the same
    // tower. The amount is the one fixed above, not recalculated from the new level's base value.
    const TowerLevelUpEvent::Handler reapply(engine::DelegateKey{stack, "heat-up stack"},
                                             [gunRef, stat, amount](TowerBase*) { AddToGun(gunRef.get(), stat, amount); });
    tower->OnLevelUpEvent.Add(reapply);
    engine::Ref<TowerBase> towerRef(tower);
    // The level-up handler has to go together with the bonus; left behind, it would add the amount
    // at a later level-up with nothing to take it off.
    stack->AddOnEnd(Buff::Hook(engine::DelegateKey{stack, "heat-up end"}, [towerRef, gunRef, stat, amount, reapply] {
        AddToGun(gunRef.get(), stat, -amount);
        if (TowerBase* t = towerRef.get()) t->OnLevelUpEvent.Remove(reapply);
    }));
}

} // namespace

BaseBonusHook::Handler HeatUpInstaller(std::shared_ptr<const HeatUpEffect> effect, std::string_view name) {
    // Read before the capture moves `effect`: the order in which arguments are evaluated is
    // unspecified, so reading it inside the call could find an empty pointer.
    const void* key = effect.get();
    return BaseBonusHook::Handler(engine::DelegateKey{key, name}, [effect = std::move(effect)](TowerBase* tower) {
        if (!tower) return;
        // The inner handler holds its own shared pointer, so the values live as long as the tower
        // can still call it.
        tower->OnAttackTower.Add(engine::Event<TowerBase*, ITarget*>::Handler(
            engine::DelegateKey{effect.get(), "heat-up attack"},
            [effect](TowerBase* t, ITarget*) {
                if (t) AddStack(t, *effect);
            }));
    });
}

} // namespace game

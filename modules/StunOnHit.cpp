/*
 * Turns a module set into an on-hit hook that stuns a unit and then makes it immune.
 * CalculateEffects sums the duration from the module, its partners and its copies, and binds the
 * record to Stun. At a hit Stun adds the buff, cuts the speed and shows the visual; the hook it
 * leaves on the buff undoes both when the buff ends and puts an immunity in its place.
 */
#include "modules/StunOnHit.h"

#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/TowerBase.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
struct StunEffect {
    float actualDuration = 0;
};

void Stun(const StunEffect& e, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    // The modifier scales stun and immunity alike: a Duration of 2 at a modifier of 0.5 gives 1 of
    // each.
    const float duration = e.actualDuration * modifier;
    // Refused while the unit carries a stun, a fear or an immunity: all are Control.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<StunOnHit>(), duration, 0, BuffTag::Control, false, false,
                               tower->MyElement());
    // A refused buff must leave the speed alone, since no end hook would restore it.
    if (!buff) return;
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    // The factor is small but not zero, so dividing by it at the end restores the speed: 2 becomes
    // 0.0002, then 2 again.
    if (IMovement* movement = movementRef.get())
        movement->SetMoveSpeed(movement->MoveSpeed() * StunOnHit::SlowPercentage);
    if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->AddStunVisual(target);
    // The end hook runs later, when unit or tower may be gone, so it holds Refs and looks them up
    // then; the element is copied now for the same reason.
    engine::Ref<ITarget> targetRef(target);
    engine::Ref<TowerBase> towerRef(tower);
    const ElementType element = tower->MyElement();
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "StunOnHit end"},
                              [movementRef, targetRef, towerRef, element, duration] {
                                  ITarget* t = targetRef.get();
                                  if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->RemoveStunVisual(t);
                                  if (IMovement* movement = movementRef.get())
                                      movement->SetMoveSpeed(movement->MoveSpeed() / StunOnHit::SlowPercentage);
                                  // The immunity, as long as the stun itself.
                                  if (t)
                                      Buff::AddBuff(t, towerRef.get(), BuffTypeOf<StunOnHit>(), duration, 0,
                                                    BuffTag::Control, true, false, element);
                              }));
}
} // namespace

OnHitBuffHook::Handler StunOnHit::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                   std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<StunEffect>();
    effect->actualDuration = Duration;
    ValueLine durationDesc("Duration", Duration);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (IsModuleClass(mode, "AOEStunOnKill")) {
            amount = calc.Bonus(AOEStunOnKillBonus, "AOEStunOnKillBonus", mode);
            calc.Relate(ClassOf(mode), true);
        } else if (const StunOnHit* copy = As<StunOnHit>(&mode)) {
            amount = copy->Duration * SelfStackPercent;
        } else {
            // Other modules leave here, before the unset amount is read.
            return;
        }
        effect->actualDuration += amount;
        durationDesc.Add(amount, entry);
    });
    calc.Finish({&durationDesc});
    return BindEffect<OnHitBuffHook::Handler>(std::move(effect), "StunOnHit", Stun);
}

} // namespace game

/*
 * Lands one hit in stages, testing the handle again between them because a hook or the damage
 * itself may destroy the target's object.
 */
#include "battle/ModuleAttacker.h"

#include "battle/UnitTarget.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

void ModuleAttacker::RawAttack(float damage, ITarget* target, float percentage) {
    // The hooks may end the target's object; the handle tells when it is gone.
    engine::Ref<ITarget> t(target);
    if (!t || t->HP() <= 0) return;
    if (OnHitBuff) OnHitBuff(target, percentage);
    if (OnHit && t) OnHit(target, damage, percentage);
    if (!t) return;
    // Side and attackability gate only the effects and the damage; the hooks before and after run
    // regardless.
    if (t->Side() != _side && t->EnabledToAttack()) {
        SetEffects(target);
        if (auto* unit = dynamic_cast<UnitTarget*>(target)) {
            unit->TakeDamage(damage * percentage, _myDamageType, MyElementType, this);
        } else {
            engine::Log::Warning("tower gun '", gameObject()->name, "' hit a target that is not a unit; plain intake used");
            target->TakeDamage(damage * percentage, _myDamageType);
        }
    }
    if (!t) return;
    if (t->HP() <= 0) {
        if (OnKill) OnKill(target, percentage);
        if (AOEOnKill && t) AOEOnKill(target, 1, percentage);
    }
    // The extra attacks get the scaled damage: 40 at a percentage of 0.5 passes 20.
    if (AddAttacks && t) AddAttacks(target, damage * percentage, AttackDelay(), percentage);
}

} // namespace game

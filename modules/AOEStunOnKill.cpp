/*
 * Builds the handler that a splash kill runs on a nearby unit: it cuts the unit's speed to almost
 * nothing for a while, then restores it and leaves an immunity of equal length. The numbers are
 * settled once, when CalculateEffects walks the level's modules, and stay in a shared effect
 * record. The handler and the stun's end hook both hold that record, so they read finished values
 * whenever they run.
 */
#include "modules/AOEStunOnKill.h"

#include "battle/Base.h"
#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/ITarget.h"
#include "modules/AOEUp.h"
#include "modules/Fear.h"
#include "modules/KillEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"

namespace game {

namespace {
struct AOEStunOnKillEffect {
    float actualDuration = 0;
};

void StunVictim(const std::shared_ptr<const AOEStunOnKillEffect>& e, TowerBase* tB, ITarget* t, float modifier) {
    Base* origin = TowerAsBase(tB);
    const ElementType element = TowerElement(tB);
    // A unit stunned or immune after a splash stun only has that buff lengthened.
    Buff* buff = Buff::AddBuff(t, origin, BuffTypeOf<AOEStunOnKill>(), e->actualDuration * modifier, 1, BuffTag::None,
                               false, false, element);
    if (!buff) return;
    if (IMovement* movement = buff->MyMovement.get())
        movement->SetMoveSpeed(movement->MoveSpeed() * AOEStunOnKill::SlowPercentage);
    ShowStun(t);
    // The end hook runs after this call has returned, when the unit, its movement or the tower may
    // be gone, so it keeps handles rather than raw pointers.
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    engine::Ref<Base> originRef = origin;
    engine::Ref<ITarget> targetRef = t;
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "AOEStunOnKill end"}, [e, movementRef, originRef, targetRef,
                                                                                element, modifier] {
        ITarget* target = targetRef.get();
        HideStun(target);
        // Dividing by the same factor undoes only this stun: a speed of 2 fell to 0.0002 and
        // returns to 2, and a change another effect multiplied in meanwhile survives. The factor
        // must therefore not be zero.
        if (IMovement* m = movementRef.get()) m->SetMoveSpeed(m->MoveSpeed() / AOEStunOnKill::SlowPercentage);
        // The immunity: a Control buff that refuses the on-hit stun and fear while it lasts.
        if (target && target->GameobjectIsAlive())
            Buff::AddBuff(target, originRef.get(), BuffTypeOf<AOEStunOnKill>(), e->actualDuration * modifier, 0,
                          BuffTag::Control, true, false, element);
    }));
}
} // namespace

AOEOnKillVictimHook::Handler AOEStunOnKill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                             std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AOEStunOnKillEffect>();
    effect->actualDuration = Duration;
    ValueLine durationDesc("Duration", Duration);
    ValueLine aOEDesc("AOE", AOE);
    std::string otherDesc;
    auto note = [&](const ModulePrototype& mode) {
        if (!otherDesc.empty()) otherDesc += NL;
        otherDesc += std::string(MOD) + "AOEStunOnKill" + MOD + mode.SpriteName();
    };
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const AOEStunOnKill* copy = As<AOEStunOnKill>(&mode)) {
            // With a SelfStackPercent of 0.5, a copy lasting 2 seconds would add 1. The return
            // below keeps copies out of the notes.
            const float amount = copy->Duration * SelfStackPercent;
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
            return;
        }
        if (Is<StunOnHit>(&mode)) {
            const float amount = calc.Bonus(StunOnHitBonus, "StunOnHitBonus", mode);
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
            calc.Relate<StunOnHit>(true);
        }
        // A StunOnHit partner also arrives here after lengthening the stun, so it gets both a
        // duration piece and a note.
        if (Is<PercentDamage>(&mode) || Is<Fear>(&mode) || Is<SlowOnHit>(&mode) ||
            Is<StunOnHit>(&mode)) {
            note(mode);
        } else if (Is<AOEUp>(&mode)) {
            // This line names the AOEUp itself, also for a mirror standing for one.
            aOEDesc.Add(Num(calc.CodeBonus(AOEUpBonus, "AOEUpBonus", mode)), mode);
        }
    });
    calc.Finish({&aOEDesc, &durationDesc}, otherDesc);
    const std::shared_ptr<const AOEStunOnKillEffect> record = effect;
    // The record's address is the handler's key, and the captured pointer keeps that address taken
    // for as long as the handler lives.
    return AOEOnKillVictimHook::Handler(engine::DelegateKey{record.get(), "AOEStunOnKill"},
                                        [record](TowerBase* tB, ITarget*, ITarget* t, float modifier) {
                                            if (t) StunVictim(record, tB, t, modifier);
                                        });
}

} // namespace game

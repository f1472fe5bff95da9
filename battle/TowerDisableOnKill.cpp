/*
 * When the unit this sits on starts to die, the tower behind the last recorded gun loses its AI
 * for a while. Start and OnDestroy pair the subscription to the target's death event. The handler
 * ties the switch-off to a Control buff on the tower, and the buff's end handler turns the AI back
 * on. A level-up destroys the buff early.
 */
#include "battle/TowerDisableOnKill.h"

#include "battle/Buff.h"
#include "battle/IUnitAI.h"
#include "battle/ModuleAttacker.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {

// Another live switch-off: ours ending in the gap of a deferred destruction must not switch the tower on under it.
bool OtherControlBuff(const TowerBase& tower, const void* ending) {
    for (const Buff* b : tower.GetComponents<Buff>())
        if (b != ending && b->MyTag == BuffTag::Control) return true;
    return false;
}

} // namespace

void TowerDisableOnKill::Start() {
    myTarget = GetComponentInParent<UnitTarget>();
    if (UnitTarget* t = myTarget.get()) t->AddDieStartEvent({this, &TowerDisableOnKill::OnTargetDieStart});
}

void TowerDisableOnKill::OnDestroy() {
    if (UnitTarget* t = myTarget.get()) t->RemoveDieStartEvent({this, &TowerDisableOnKill::OnTargetDieStart});
}

void TowerDisableOnKill::OnTargetDieStart(ITarget* /*target*/) {
    // Only the ability of the model shown now, and only once per life.
    if (!isActiveAndEnabled() || !wasEnabled) return;
    // Disarmed before the checks below, so a death through the exit or without a known gun also
    // uses up the ability until the next OnEnable.
    wasEnabled = false;
    UnitTarget* own = myTarget.get();
    if (!own) return;
    // Leaving through the exit is no kill.
    if (auto* unit = own->GetComponent<UnitBase>(); unit && unit->Unspawned) return;
    // A hit that names no gun leaves LastAttacker as it was, so the tower charged may not have
    // dealt the final blow.
    ModuleAttacker* gun = own->LastAttacker.get();
    TowerBase* tower = gun ? gun->GetComponentInParent<TowerBase>() : nullptr;
    if (!tower) return;
    Buff* buff = Buff::AddBuff(static_cast<Base*>(tower), tower, BuffTypeOf<TowerDisableOnKill>(), disbaleDuration, 1,
                               BuffTag::Control, false, false);
    // The buff's end is what turns the AI back on, so without a buff the tower must stay on.
    if (!buff) return;
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) {
        const engine::Transform* from = AttackPoint ? AttackPoint.get() : transform();
        fx->ShowShortDisable(from->position(), tower->GlobalPosition());
    }
    if (IUnitAI* ai = tower->MyAI()) ai->SetTurnedOn(false);
    const engine::Ref<Buff> held(buff);
    const engine::Ref<TowerBase> carrier(tower);
    const TowerLevelUpEvent::Handler onLevel{engine::DelegateKey{buff, "kill disable"}, [held](TowerBase*) {
                                                 if (Buff* b = held.get()) engine::Destroy(b);
                                             }};
    tower->OnLevelUpEvent.Add(onLevel);
    // Kept as a bare address because OtherControlBuff only compares it and never reads through it.
    const void* id = buff;
    buff->AddOnEnd({engine::DelegateKey{buff, "kill disable end"}, [carrier, onLevel, id] {
                        TowerBase* t = carrier.get();
                        if (!t) return;
                        t->OnLevelUpEvent.Remove(onLevel);
                        // A sold tower stays off.
                        if (t->isSpawned && !OtherControlBuff(*t, id))
                            if (IUnitAI* ai = t->MyAI()) ai->SetTurnedOn(true);
                    }});
}

} // namespace game

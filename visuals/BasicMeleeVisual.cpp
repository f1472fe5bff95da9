/*
 * Drives a melee unit's animator from its movement, attack and death events, and turns animation
 * events back into game results. An attack queues its hit callback and a death stores its closing
 * action; both wait until OnAnimationEvent delivers the matching event name. The bound unit is
 * looked up through _myBase on each use, and a missing unit or animator skips the step.
 */
#include "visuals/BasicMeleeVisual.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace game {

void BasicMeleeVisual::Init(const UnitVisualStats& stats) {
    UnitVisual::Init(stats);
    myAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* a = myAnimator.get()) a->SetFloat(WALK_SPEED, stats.WalckSpeed);
}

void BasicMeleeVisual::AddEvents() {
    UnitVisual::AddEvents();
    if (IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get()))
        info->AddMoveStateChanged({this, &BasicMeleeVisual::OnMoveStateChanged});
}

void BasicMeleeVisual::UnSubscribe() {
    if (IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get()))
        info->RemoveMoveStateChanged({this, &BasicMeleeVisual::OnMoveStateChanged});
    UnitVisual::UnSubscribe();
}

void BasicMeleeVisual::OnMoveStateChanged() {
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get());
    engine::Animator* a = myAnimator.get();
    // Only the start of movement is shown here; a change to standing still sets no trigger.
    if (!info || !a || !info->IsMoving()) return;
    a->SetFloat(WALK_SPEED, WalkSpeed);
    a->SetTrigger(MOVE_TRIGGER);
}

void BasicMeleeVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 /*point*/, ITarget* t,
                                     const HitCallback& callback) {
    // The blow lands once, at the animation's hit event: no default shot.
    if (t) LookAt(t->GlobalPosition() - transform()->position(), true);
    // Queued even without a target or an animator, so each attack keeps its own callback.
    OnAttackConnectedQueue.push_back(callback);
    // A shorter delay plays the attack faster: a delay of half DefaultAttackTime gives a speed of
    // 2.
    if (engine::Animator* a = myAnimator.get(); a && gun) a->SetFloat(ATTACK_SPEED, DefaultAttackTime / gun->AttackDelay());
    target = t;
}

void BasicMeleeVisual::OnAttackConnected() {
    if (OnAttackConnectedQueue.empty()) return;
    // Taken off the queue before it runs, so a callback that causes another hit event cannot land
    // twice.
    HitCallback land = std::move(OnAttackConnectedQueue.front());
    OnAttackConnectedQueue.pop_front();
    if (land) land(0, 1, engine::Vector3::zero());
}

void BasicMeleeVisual::OnAttackEnd() {
    if (IBaseControl* b = _myBase.get()) b->SetWaitForAnimationEnd(false);
}

void BasicMeleeVisual::OnSpawnStartEvent() {
    UnitVisual::OnSpawnStartEvent();
    EnableHpBar();
}

void BasicMeleeVisual::OnDieStartEvent(IBaseControl* /*object*/) {
    // A pooled unit spawns again with this view, so it stays subscribed and bound.
    if (IBaseControl* b = _myBase.get()) {
        // Held as a component Ref and cast back when the animation ends, so a unit destroyed
        // meanwhile is skipped.
        engine::Ref<engine::Component> owner = dynamic_cast<engine::Component*>(b);
        OnDieEndAction = [owner] {
            if (IBaseControl* base = dynamic_cast<IBaseControl*>(owner.get())) base->DieEnd();
        };
    }
    DisableHpBar();
    target = nullptr;
    if (engine::Animator* a = myAnimator.get()) a->SetTrigger(DIE1_TRIGGER);
}

void BasicMeleeVisual::DieAnimationEnd() {
    if (!OnDieEndAction) return;
    // Moved out and cleared before the call, so a repeated end event does not end the same death
    // twice.
    auto action = std::move(OnDieEndAction);
    OnDieEndAction = nullptr;
    action();
}

void BasicMeleeVisual::OnAnimationEvent(const std::string& name, int /*intArg*/) {
    if (name == "OnAttackConnected") OnAttackConnected();
    else if (name == "OnAttackEnd") OnAttackEnd();
    else if (name == "DieAnimationEnd") DieAnimationEnd();
}

} // namespace game

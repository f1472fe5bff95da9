/*
 * Picks a target and a gun for a battle object and moves it between following its path, homing in,
 * attacking and being turned off. Events from the view ring, the guns and the current target reach
 * handlers that pass them to the current state, and the state returned goes to SwitchState. The
 * states read the target and gun that FindBestTarget leaves in the FSMAI. During an animation
 * wait, inputs are queued in UnlockSequence for replay, or in one case dropped. SetComponent has
 * to supply the guns before Start subscribes to them.
 */
#include "battle/FSMAI.h"

#include <algorithm>
#include <limits>

#include "battle/AutoAttacker.h"
#include "battle/IAttacker.h"
#include "battle/IMovement.h"
#include "battle/ISpawner.h"
#include "battle/ITarget.h"
#include "core/MyLayers.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace game {

namespace {

using S = AIStatesEnum;

// Follows the path until a target turns up. The path is resumed only when entry finds no target;
// otherwise the state hands over at once to attacking or homing.
class PathMovementState : public AIState {
public:
    S Value() const override { return S::PathMoveState; }
    S OnEnter(S, FSMAI& ai) override {
        ai.FindBestTarget();
        if (ai.CurrentTarget()) return ai.CurrentInRange() ? S::AttackState : S::HomeTargetState;
        if (IMovement* m = ai.MyMovement()) m->ContinuePath();
        return S::None;
    }
    void OnExit(S, FSMAI& ai) override {
        if (IMovement* m = ai.MyMovement()) m->StopMovement();
    }
    S OnViewEnter(engine::Collider* c, FSMAI& ai) override {
        // Trigger colliders do not interrupt the path; the target behind one has still been added
        // to the seen list by the caller.
        if (c && c->isTrigger) return S::None;
        return Pick(ai);
    }
    S TargetInRange(IAttacker*, ITarget*, FSMAI& ai) override { return Pick(ai); }

private:
    static S Pick(FSMAI& ai) {
        ai.FindBestTarget();
        // Unlike OnEnter, this also wants a best gun, because a target without one can be neither
        // attacked nor judged for range.
        if (!ai.CurrentTarget() || !ai.BestGun()) return S::None;
        return ai.CurrentInRange() ? S::AttackState : S::HomeTargetState;
    }
};

// Moves towards the current target until a gun reaches it. Entry, a lost target and a new sighting
// share CheckForNewTarget, which falls back to the path when no target is left and otherwise
// attacks or renews the move order.
class HomingTargetState : public AIState {
public:
    S Value() const override { return S::HomeTargetState; }
    virtual S CheckForNewTarget(FSMAI& ai) {
        if (!ai.CurrentTarget()) return S::PathMoveState;
        if (ai.CurrentInRange()) return S::AttackState;
        if (IMovement* m = ai.MyMovement()) m->MoveToTarget(ai.CurrentTarget());
        return S::None;
    }
    S OnEnter(S, FSMAI& ai) override { return CheckForNewTarget(ai); }
    void OnExit(S, FSMAI& ai) override {
        if (IMovement* m = ai.MyMovement()) m->StopMovement();
    }
    S CurrTargetNoLongerAvailable(FSMAI& ai) override {
        ai.FindBestTarget();
        return CheckForNewTarget(ai);
    }
    S OnViewEnter(engine::Collider*, FSMAI& ai) override {
        ai.FindBestTarget();
        return CheckForNewTarget(ai);
    }
    S TargetInRange(IAttacker* gun, ITarget* t, FSMAI& ai) override {
        // The first target that this gun can attack and reach is taken, even if it is not the one
        // being homed in on.
        if (!gun->CanPossiblyAttack(t)) return S::None;
        ai.SetCurrentTarget(t);
        // Has to follow SetCurrentTarget, which clears the best gun.
        ai.SetBestGun(gun);
        return S::AttackState;
    }
};

// Halts movement and spawning on entry. Leaving turns spawning back on but gives no move order, as
// that is the next state's job.
class TurnedOFFState : public AIState {
public:
    S Value() const override { return S::TurnedOffState; }
    S OnEnter(S, FSMAI& ai) override {
        if (IMovement* m = ai.MyMovement()) m->StopMovement();
        if (ISpawner* s = ai.MySpawner()) s->SetIsSpawning(false);
        return S::None;
    }
    void OnExit(S, FSMAI& ai) override {
        if (ISpawner* s = ai.MySpawner()) s->SetIsSpawning(true);
    }
};

// These states add no fields and get the FSMAI as an argument, so one instance can serve many AIs.
// Data about a single unit must not be stored in them.
PathMovementState g_path;
HomingTargetState g_homing;
TurnedOFFState g_off;

} // namespace

// --- the attacking state, shared with TowerAI's

S AttackingState::rethinkTargetAndAttacker(FSMAI& ai) {
    // The order matters: without a target there is nothing to measure, and out of range the unit
    // must close in before firing. A gun that is not ready is left alone here, and its ready event
    // fires the shot later through WhenMyAttackerReadyToAttack.
    if (!ai.CurrentTarget()) return S::PathMoveState;
    if (!ai.CurrentInRange()) return S::HomeTargetState;
    if (IAttacker* gun = ai.BestGun(); gun && gun->ReadyToFire()) gun->Attack(ai.CurrentTarget());
    return S::None;
}
S AttackingState::OnEnter(S from, FSMAI& ai) {
    // Coming from the path or homing state the target has just been chosen; after being turned off
    // it may be out of date, so it is chosen again.
    if (from == S::TurnedOffState) ai.FindBestTarget();
    return rethinkTargetAndAttacker(ai);
}
S AttackingState::CurrTargetNoLongerAvailable(FSMAI& ai) {
    ai.FindBestTarget();
    return rethinkTargetAndAttacker(ai);
}
S AttackingState::TargetInRange(IAttacker*, ITarget*, FSMAI& ai) {
    ai.FindBestTarget();
    return rethinkTargetAndAttacker(ai);
}
S AttackingState::SomeoneLeaveAttackRange(IAttacker*, ITarget* t, FSMAI& ai) {
    // Other targets leaving do not matter while the current one stays.
    if (t != ai.CurrentTarget()) return S::None;
    ai.FindBestTarget();
    return rethinkTargetAndAttacker(ai);
}
S AttackingState::WhenMyAttackerReadyToAttack(IAttacker* gun, FSMAI& ai) {
    // Only the chosen gun fires from here; ready events of the others are ignored.
    if (gun == ai.BestGun() && ai.CurrentTarget()) gun->Attack(ai.CurrentTarget());
    return S::None;
}

AttackingState& AttackingState::Shared() {
    static AttackingState state;
    return state;
}

// --- FSMAI

AIState* FSMAI::StateFor(S state) {
    // None has no state object, so it falls to the default and gives null, which SwitchState takes
    // as "stay as you are".
    switch (state) {
    case S::PathMoveState: return &g_path;
    case S::HomeTargetState: return &g_homing;
    case S::AttackState: return &AttackingState::Shared();
    case S::TurnedOffState: return &g_off;
    default: return nullptr;
    }
}

// Asking for the state already held changes nothing: there is no exit, no entry and no event,
// because OnAiStateChanged sees the same value before and after.
void FSMAI::SwitchState(S state) {
    AIState* next = StateFor(state);
    if (!next) return;
    lastActivState = GetAiState();
    if (next != _currentState) {
        // The old state exits before the new one is entered. In the other order, the StopMovement
        // of a path or homing exit would cancel the move order just given.
        if (_currentState) _currentState->OnExit(next->Value(), *this);
        _currentState = next;
    }
    OnAiStateChanged();
}

void FSMAI::OnAiStateChanged() {
    const S now = GetAiState();
    if (now == S::None || now == lastActivState) return;
    StateChangedEvent.Raise(lastActivState, now);
    // Entry may itself ask for another state, so one switch can run through several. Turning on
    // with a seen target out of range goes from off to path to homing, raising StateChangedEvent
    // for both steps, and ends when OnEnter returns None.
    SwitchState(_currentState->OnEnter(lastActivState, *this));
}

void FSMAI::SetComponent(ITarget* target, IMovement* movement, const std::vector<IAttacker*>& attackers,
                         ISpawner* spawner, float rangeOfView) {
    myTarget = target;
    myMovement = movement;
    myAttackers.clear();
    std::vector<IAttacker*> kept;
    // AutoAttackers are left out, so the states neither hear from them nor fire them.
    for (IAttacker* g : attackers)
        if (g && !dynamic_cast<AutoAttacker*>(g)) kept.push_back(g);
    // Shortest range first. FindBestTarget walks this order and stops at the first gun with
    // something in range, so short-range guns get preference; guns of equal range keep their given
    // order.
    std::stable_sort(kept.begin(), kept.end(), [](IAttacker* a, IAttacker* b) { return a->MaxRange() < b->MaxRange(); });
    for (IAttacker* g : kept) myAttackers.emplace_back(g);
    mySpawner = spawner;
    SetRangeOfView(rangeOfView);
    // Set directly, without SwitchState, so no event is raised and the spawner is left alone until
    // the AI is first turned on.
    _currentState = &g_off;
}

float FSMAI::RangeOfView() const { return myViewRelay ? myViewRelay->Range() : 0.0f; }

void FSMAI::SetRangeOfView(float value) {
    // The ring is created on the first positive range. With 0 and no ring, nothing is made and
    // RangeOfView reports 0.
    if (value > 0 && !myViewRelay) {
        engine::GameObject* ring = engine::GameObject::Create("ViewRelay", transform());
        ring->layer = MyLayers::IGNORE_LAYER;
        ring->transform().SetLocalPosition(engine::Vector3::zero());
        ring->transform().SetLocalScale(engine::Vector3::one());
        ring->transform().SetLocalRotation(engine::Quaternion::identity());
        // Stays inactive until OnSpawnEnd, so nothing is sighted before the unit has spawned.
        ring->SetActive(false);
        myViewRelay = ring->AddComponent<ViewRelay>();
    }
    if (ViewRelay* r = myViewRelay.get()) r->SetRange(value);
}

void FSMAI::OnSpawnEnd() {
    // A pooled unit's later lives start with fresh lists and a fresh wiring, as the first did.
    if (!subscribed_ && dead_) {
        SeenTargets_.emplace();
        SubscribeToEvents();
    }
    dead_ = false;
    if (ViewRelay* r = myViewRelay.get()) r->gameObject()->SetActive(true);
}

void FSMAI::SetTurnedOn(bool on) {
    if (on) {
        // An object that has started dying is never switched back on (a sold tower's disable ending).
        if (dead_) return;
        // Turning on goes through the path state, whose entry looks for a target and may move
        // straight on to attacking or homing.
        SwitchState(S::PathMoveState);
        return;
    }
    _isWaitingForAnimationEnd = false;
    // Inputs queued before the switch-off are dropped, so they cannot wake the unit when a wait
    // ends.
    UnlockSequence.clear();
    SwitchState(S::TurnedOffState);
}

void FSMAI::SetIsWaitingForAnimationEnd(bool value) {
    if (value == _isWaitingForAnimationEnd) return;
    if (value) {
        UnlockSequence.clear();
        _isWaitingForAnimationEnd = true;
        return;
    }
    // Cleared before the replay, or the handlers would queue themselves again instead of acting.
    _isWaitingForAnimationEnd = false;
    for (size_t i = 0; i < UnlockSequence.size(); ++i) {
        // The action is copied and the size read afresh each round, because a replayed handler may
        // add to the list or clear it while it runs.
        std::function<void()> action = UnlockSequence[i];
        action();
    }
    UnlockSequence.clear();
}

// Wires up the first life. After Die_Uninit, OnSpawnEnd does the same for later ones.
void FSMAI::Start() {
    _isWaitingForAnimationEnd = false;
    if (SeenTargets_) engine::Log::Error(" ya ebal ves' karnaval");
    SeenTargets_.emplace();
    SubscribeToEvents();
}

void FSMAI::SubscribeToEvents() {
    if (ViewRelay* r = myViewRelay.get()) {
        r->OnTriggerEnterRelayed.Add({this, &FSMAI::OnTriggerEnterCustom});
        r->OnTriggerExitRelayed.Add({this, &FSMAI::OnTriggerExitCustom});
    }
    for (const auto& g : myAttackers) {
        if (IAttacker* gun = g.get()) {
            gun->AddTargetInRange({this, &FSMAI::TargetInRange});
            gun->AddReadyToFireEvent({this, &FSMAI::WhenMyAttackerReadyToAttack});
            gun->AddTargetGoOutOfRange({this, &FSMAI::SomeoneLeaveAttackRange});
        }
    }
    subscribed_ = true;
}

// Undoes SubscribeToEvents and drops the events held on seen and current targets. It can run
// twice, from Die_Uninit and then OnDestroy: the second pass finds subscribed_ false and no seen
// list.
void FSMAI::Teardown() {
    if (ViewRelay* r = myViewRelay.get()) {
        r->OnTriggerEnterRelayed.Remove({this, &FSMAI::OnTriggerEnterCustom});
        r->OnTriggerExitRelayed.Remove({this, &FSMAI::OnTriggerExitCustom});
    }
    if (subscribed_) {
        for (const auto& g : myAttackers) {
            if (IAttacker* gun = g.get()) {
                gun->RemoveTargetInRange({this, &FSMAI::TargetInRange});
                gun->RemoveReadyToFireEvent({this, &FSMAI::WhenMyAttackerReadyToAttack});
                gun->RemoveTargetGoOutOfRange({this, &FSMAI::SomeoneLeaveAttackRange});
            }
        }
    }
    subscribed_ = false;
    if (SeenTargets_) {
        for (const auto& t : *SeenTargets_)
            if (ITarget* target = t.get()) target->RemoveDieStartEvent({this, &FSMAI::OnSeenTargetDieEvent});
    }
    SeenTargets_.reset();
    SetCurrentTarget(nullptr);
    UnlockSequence.clear();
}

void FSMAI::Die_Uninit() {
    // Turned off first, while guns and targets are still wired. dead_ then blocks
    // SetTurnedOn(true) until OnSpawnEnd clears it.
    SetTurnedOn(false);
    Teardown();
    dead_ = true;
}

void FSMAI::OnDestroy() { Teardown(); }

void FSMAI::DieStart(ITarget*) {
    if (ITarget* t = myTarget.get()) t->DieMotherFuckerDie();
}

// Keeps the state-changed event on one target at a time. The gun belongs to the target, so it is
// cleared too, and callers must set the new gun after this call.
void FSMAI::SetCurrentTarget(ITarget* target) {
    if (ITarget* old = currTarget.get()) old->RemoveStateChangedEvent({this, &FSMAI::CurrTargetStateChanged});
    currTarget = target;
    if (target) target->AddStateChangedEvent({this, &FSMAI::CurrTargetStateChanged});
    bestGun = nullptr;
}

bool FSMAI::CurrentInRange() const {
    IAttacker* gun = bestGun.get();
    ITarget* t = currTarget.get();
    return gun && t && gun->IsInRange(t);
}

// --- inputs

void FSMAI::OnTriggerEnterCustom(engine::Collider* other) {
    if (!other) return;
    engine::Ref<engine::Collider> ref(other);
    ITarget* t = other->gameObject()->GetComponent<ITarget>();
    if (!t) return;
    // The seen list is kept up to date even during an animation wait; only the state's reaction is
    // put off. The check for an existing entry also stops a replay from adding the target and its
    // die event twice.
    if (SeenTargets_ && std::find(SeenTargets_->begin(), SeenTargets_->end(), engine::Ref<ITarget>(t)) ==
                            SeenTargets_->end()) {
        SeenTargets_->emplace_back(t);
        t->AddDieStartEvent({this, &FSMAI::OnSeenTargetDieEvent});
    }
    if (_isWaitingForAnimationEnd) {
        UnlockSequence.push_back([this, ref] {
            if (engine::Collider* c = ref.get()) OnTriggerEnterCustom(c);
        });
        return;
    }
    if (_currentState) SwitchState(_currentState->OnViewEnter(other, *this));
}

void FSMAI::OnTriggerExitCustom(engine::Collider* other) {
    if (!other) return;
    engine::Ref<engine::Collider> ref(other);
    ITarget* t = other->gameObject()->GetComponent<ITarget>();
    if (!t) return;
    if (SeenTargets_) {
        auto it = std::find(SeenTargets_->begin(), SeenTargets_->end(), engine::Ref<ITarget>(t));
        if (it != SeenTargets_->end()) {
            SeenTargets_->erase(it);
            t->RemoveDieStartEvent({this, &FSMAI::OnSeenTargetDieEvent});
        }
    }
    if (_isWaitingForAnimationEnd) {
        // Replay keeps the order of arrival. If a target enters and leaves during one wait, the
        // replayed enter puts it back on the list and the replayed exit takes it off again.
        UnlockSequence.push_back([this, ref] {
            if (engine::Collider* c = ref.get()) OnTriggerExitCustom(c);
        });
        return;
    }
    if (_currentState) SwitchState(_currentState->OnViewExit(other, *this));
}

void FSMAI::TargetInRange(IAttacker* gun, ITarget* target) {
    if (_isWaitingForAnimationEnd) {
        // Refs rather than raw pointers, since the gun or the target may be destroyed before the
        // wait ends; the action then does nothing.
        engine::Ref<IAttacker> g(gun);
        engine::Ref<ITarget> t(target);
        UnlockSequence.push_back([this, g, t] {
            if (g && t) TargetInRange(g.get(), t.get());
        });
        return;
    }
    if (_currentState) SwitchState(_currentState->TargetInRange(gun, target, *this));
}

void FSMAI::WhenMyAttackerReadyToAttack(IAttacker* gun) {
    if (_isWaitingForAnimationEnd) {
        engine::Ref<IAttacker> g(gun);
        UnlockSequence.push_back([this, g] {
            if (g) WhenMyAttackerReadyToAttack(g.get());
        });
        return;
    }
    if (_currentState) SwitchState(_currentState->WhenMyAttackerReadyToAttack(gun, *this));
}

void FSMAI::SomeoneLeaveAttackRange(IAttacker* gun, ITarget* target) {
    // This input is dropped during a wait, not queued like the others.
    if (_isWaitingForAnimationEnd) return;
    if (_currentState) SwitchState(_currentState->SomeoneLeaveAttackRange(gun, target, *this));
}

void FSMAI::CurrTargetStateChanged(ITarget* target) {
    if (_isWaitingForAnimationEnd) {
        // The replay asks for the target current at that time, which may differ from the one that
        // raised the event.
        UnlockSequence.push_back([this] {
            if (ITarget* t = currTarget.get()) CurrTargetStateChanged(t);
        });
        return;
    }
    IAttacker* gun = bestGun.get();
    if (target != currTarget.get() || !gun || gun->CanPossiblyAttack(target)) return;
    // Cleared before the state looks for a replacement: FindBestTarget returns without touching
    // the target when nothing is in range or seen, and the old one would otherwise stay.
    SetCurrentTarget(nullptr);
    if (_currentState) SwitchState(_currentState->CurrTargetNoLongerAvailable(*this));
}

void FSMAI::OnSeenTargetDieEvent(ITarget* target) {
    if (SeenTargets_) {
        auto it = std::find(SeenTargets_->begin(), SeenTargets_->end(), engine::Ref<ITarget>(target));
        if (it != SeenTargets_->end()) SeenTargets_->erase(it);
    }
    target->RemoveDieStartEvent({this, &FSMAI::OnSeenTargetDieEvent});
}

// --- target choice

void FSMAI::FindBestTarget() {
    // First pass: the shortest-range gun with anything in range decides. The current target is
    // kept if it is in that gun's list, which avoids needless switching; otherwise one from the
    // list is drawn at random.
    for (const auto& g : myAttackers) {
        IAttacker* gun = g.get();
        if (!gun) continue;
        const std::vector<ITarget*> inRange = gun->TargetsInRange();
        if (inRange.empty()) continue;
        ITarget* current = currTarget.get();
        if (!current || std::find(inRange.begin(), inRange.end(), current) == inRange.end()) {
            current = inRange[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(inRange.size())))];
        }
        SetCurrentTarget(current);
        bestGun = gun;
        return;
    }
    // With nothing seen, the current target and gun stay as they are.
    if (!SeenTargets_ || SeenTargets_->empty()) return;
    float best = std::numeric_limits<float>::max();
    ITarget* bestTarget = nullptr;
    IAttacker* chosenGun = nullptr;
    for (const auto& ref : *SeenTargets_) {
        ITarget* t = ref.get();
        if (!t || t->Side() == _side || !t->EnabledToAttack()) continue;
        for (const auto& g : myAttackers) {
            IAttacker* gun = g.get();
            if (!gun || !gun->CanPossiblyAttack(t)) continue;
            // Measures how far the target lies beyond the gun's reach, in squares. At a squared
            // range of 49, a gun with range 5 scores 49 - 25 = 24; at 121, one with range 10
            // scores 121 - 100 = 21 and wins, though its target is farther away. On a tie the
            // earlier pair stays.
            const float score = gun->SqrRangeToTarget(t) - gun->MaxRange() * gun->MaxRange();
            if (score < best) {
                best = score;
                bestTarget = t;
                chosenGun = gun;
            }
        }
    }
    // If no seen target qualifies, both become null and the states fall back to the path.
    SetCurrentTarget(bestTarget);
    bestGun = chosenGun;
}

// Keeps the order of guns, whose entries must not be null. Unlike AttackersInRange, it asks
// whether a gun could attack the target, not whether it reaches it now.
std::vector<IAttacker*> FSMAI::AttackersWhoCanAttack(ITarget* target, const std::vector<IAttacker*>& guns) {
    std::vector<IAttacker*> out;
    for (IAttacker* g : guns)
        if (g->CanPossiblyAttack(target)) out.push_back(g);
    return out;
}

std::vector<IAttacker*> FSMAI::AttackersInRange(ITarget* target, const std::vector<IAttacker*>& guns) {
    std::vector<IAttacker*> out;
    for (IAttacker* g : guns)
        if (g->IsInRange(target)) out.push_back(g);
    return out;
}

} // namespace game

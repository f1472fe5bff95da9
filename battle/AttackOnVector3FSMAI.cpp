/*
 * Supplies the attacking state for an AI that strikes the area around itself, and the route by
 * which that state is entered. Handlers refresh the target where needed and end in one shared
 * decision, whose answer is the next state. StateFor swaps this state in for the common one, and
 * the other states are left to FSMAI.
 */
#include "battle/AttackOnVector3FSMAI.h"

#include "battle/IAttacker.h"
#include "engine/object/Transform.h"

namespace game {

namespace {

using S = AIStatesEnum;

class PointAttackingState : public AIState {
public:
    // The order decides: no target means going back to the path, a target out of range means
    // homing in on it, and only with one in range does a ready gun fire. None keeps the state.
    S rethinkTargetAndAttacker(FSMAI& ai) {
        if (!ai.CurrentTarget()) return S::PathMoveState;
        if (!ai.CurrentInRange()) return S::HomeTargetState;
        if (IAttacker* gun = ai.BestGun(); gun && gun->ReadyToFire()) Fire(*gun, ai);
        return S::None;
    }
    S OnEnter(S from, FSMAI& ai) override {
        if (from == S::TurnedOffState) ai.FindBestTarget();
        return rethinkTargetAndAttacker(ai);
    }
    S CurrTargetNoLongerAvailable(FSMAI& ai) override {
        ai.FindBestTarget();
        return rethinkTargetAndAttacker(ai);
    }
    S TargetInRange(IAttacker*, ITarget*, FSMAI& ai) override {
        ai.FindBestTarget();
        return rethinkTargetAndAttacker(ai);
    }
    S SomeoneLeaveAttackRange(IAttacker*, ITarget* t, FSMAI& ai) override {
        // The departure of a target other than the current one cannot change the decision, so no
        // search is made.
        if (t != ai.CurrentTarget()) return S::None;
        ai.FindBestTarget();
        return rethinkTargetAndAttacker(ai);
    }
    S WhenMyAttackerReadyToAttack(IAttacker* gun, FSMAI& ai) override {
        if (gun == ai.BestGun() && ai.CurrentTarget()) Fire(*gun, ai);
        return S::None;
    }

private:
    // The null means that no target is spared from the area damage.
    static void Fire(IAttacker& gun, FSMAI& ai) { gun.Attack(ai.transform()->position(), nullptr); }
};

// One instance serves every AI of this class; it can be shared because the state keeps no data and
// receives its AI with each call.
PointAttackingState g_pointAttack;

} // namespace

AIState* AttackOnVector3FSMAI::StateFor(S state) {
    if (state == S::AttackState) return &g_pointAttack;
    return FSMAI::StateFor(state);
}

void AttackOnVector3FSMAI::SwitchState(S state) {
    if (state != S::AttackState) {
        FSMAI::SwitchState(state);
        return;
    }
    // Past the common switching: no state change event, and the state before is left as it was.
    AIState* attack = StateFor(S::AttackState);
    if (_currentState != attack) {
        if (_currentState) _currentState->OnExit(attack->Value(), *this);
        _currentState = attack;
    }
    // Runs even when the state was already active, so the decision is made afresh. OnEnter answers
    // PathMoveState, HomeTargetState or None, never AttackState, so the nested call goes straight
    // to FSMAI and the recursion ends there.
    SwitchState(attack->OnEnter(S::None, *this));
}

} // namespace game

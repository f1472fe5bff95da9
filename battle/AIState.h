#pragma once
// A state of the AI's machine. State objects hold no data and are shared by
// every AI of a class; each handler acts on the AI it is given and names the
// next state (None: stay).
#include "battle/BattleEnums.h"

namespace engine {
class Collider;
}

namespace game {

class FSMAI;
class IAttacker;
class ITarget;

class AIState {
public:
    virtual ~AIState() = default;
    virtual AIStatesEnum TargetInRange(IAttacker*, ITarget*, FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum WhenMyAttackerReadyToAttack(IAttacker*, FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum SomeoneLeaveAttackRange(IAttacker*, ITarget*, FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum OnViewEnter(engine::Collider*, FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum OnViewExit(engine::Collider*, FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum CurrTargetNoLongerAvailable(FSMAI&) { return AIStatesEnum::None; }
    virtual AIStatesEnum OnEnter(AIStatesEnum, FSMAI&) { return AIStatesEnum::None; }
    virtual void OnExit(AIStatesEnum, FSMAI&) {}
    // The value the common switching sees for this state.
    virtual AIStatesEnum Value() const { return AIStatesEnum::None; }
};

// The attacking state of FSMAI; TowerAI's derives from it.
class AttackingState : public AIState {
public:
    static AttackingState& Shared();
    AIStatesEnum Value() const override { return AIStatesEnum::AttackState; }
    virtual AIStatesEnum rethinkTargetAndAttacker(FSMAI& ai);
    AIStatesEnum OnEnter(AIStatesEnum from, FSMAI& ai) override;
    AIStatesEnum CurrTargetNoLongerAvailable(FSMAI& ai) override;
    AIStatesEnum TargetInRange(IAttacker* gun, ITarget* t, FSMAI& ai) override;
    AIStatesEnum SomeoneLeaveAttackRange(IAttacker* gun, ITarget* t, FSMAI& ai) override;
    AIStatesEnum WhenMyAttackerReadyToAttack(IAttacker* gun, FSMAI& ai) override;
};

} // namespace game

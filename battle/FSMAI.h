#pragma once
// The state-machine AI of enemy units and the base of the tower AI. It never
// polls: the view ring's contacts, the guns' events and the current target's
// state changes are handed to the current state, which acts and names the next.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/AIState.h"
#include "battle/IUnitAI.h"
#include "battle/ViewRelay.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Event.h"

namespace game {

class FSMAI : public engine::Component, public IUnitAI {
public:
    // --- IUnitAI
    int Side() const override { return _side; }
    void Die_Uninit() override;
    void SetSide(int side) override { _side = side; }
    void SetTurnedOn(bool on) override;
    void SetComponent(ITarget* target, IMovement* movement, const std::vector<IAttacker*>& attackers,
                      ISpawner* spawner, float rangeOfView) override;
    bool Enabled() const override { return enabled(); }
    bool IsWaitingForAnimationEnd() const override { return _isWaitingForAnimationEnd; }
    void SetIsWaitingForAnimationEnd(bool value) override;
    float RangeOfView() const override;
    void SetRangeOfView(float value) override;
    void AddStateChangedEvent(StateChangedHandler h) override { StateChangedEvent.Add(std::move(h)); }
    void RemoveStateChangedEvent(const StateChangedHandler& h) override { StateChangedEvent.Remove(h); }
    // Switches the view ring on; from the second life on it also wires the AI again.
    void OnSpawnEnd() override;

    virtual void SwitchState(AIStatesEnum state);
    AIStatesEnum GetAiState() const { return _currentState ? _currentState->Value() : AIStatesEnum::None; }
    virtual void FindBestTarget();
    // Kills the AI's own target part at once (no caller in the game).
    void DieStart(ITarget* target);

    ITarget* CurrentTarget() const { return currTarget.get(); }
    void SetCurrentTarget(ITarget* target);
    IAttacker* BestGun() const { return bestGun.get(); }
    void SetBestGun(IAttacker* gun) { bestGun = gun; }
    IMovement* MyMovement() const { return myMovement.get(); }
    ISpawner* MySpawner() const { return mySpawner.get(); }
    const std::vector<engine::Ref<IAttacker>>& MyAttackers() const { return myAttackers; }
    const std::vector<engine::Ref<ITarget>>* SeenTargets() const { return SeenTargets_ ? &*SeenTargets_ : nullptr; }
    ViewRelay* MyViewRelay() const { return myViewRelay.get(); }
    // The best gun's IsInRange(current target).
    bool CurrentInRange() const;

    static std::vector<IAttacker*> AttackersWhoCanAttack(ITarget* target, const std::vector<IAttacker*>& guns);
    static std::vector<IAttacker*> AttackersInRange(ITarget* target, const std::vector<IAttacker*>& guns);

    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V&) {}

protected:
    // The state object for a value; TowerAI puts its own attacking state in.
    virtual AIState* StateFor(AIStatesEnum state);
    void OnAiStateChanged();
    void SubscribeToEvents();
    void Teardown();

    // Inputs.
    void OnTriggerEnterCustom(engine::Collider* other);
    void OnTriggerExitCustom(engine::Collider* other);
    void TargetInRange(IAttacker* gun, ITarget* target);
    void WhenMyAttackerReadyToAttack(IAttacker* gun);
    void SomeoneLeaveAttackRange(IAttacker* gun, ITarget* target);
    void CurrTargetStateChanged(ITarget* target);
    void OnSeenTargetDieEvent(ITarget* target);

    engine::Event<AIStatesEnum, AIStatesEnum> StateChangedEvent;
    std::optional<std::vector<engine::Ref<ITarget>>> SeenTargets_;
    AIState* _currentState = nullptr;
    engine::Ref<ITarget> myTarget;
    engine::Ref<IMovement> myMovement;
    std::vector<engine::Ref<IAttacker>> myAttackers;
    engine::Ref<ISpawner> mySpawner;
    engine::Ref<ViewRelay> myViewRelay;
    engine::Ref<ITarget> currTarget;
    engine::Ref<IAttacker> bestGun;
    int _side = 0;
    bool _isWaitingForAnimationEnd = false;
    AIStatesEnum lastActivState = AIStatesEnum::TurnedOffState;
    std::vector<std::function<void()>> UnlockSequence;

private:
    bool subscribed_ = false;
    bool dead_ = false;
};

} // namespace game

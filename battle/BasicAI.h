#pragma once
// An older AI without state objects, kept in the game though no object carries
// it: one current target, a capsule of its own to see targets come near, and
// the guns' events.
#include <vector>

#include "battle/IUnitAI.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"

namespace engine {
class Collider;
}

namespace game {

enum class StateOfAI { SIMPLE_MOVEMENT = 0, TARGET_MOVEMENT = 1, ATTACKING = 2, STAY = 3, DISABLE = 4 };

class BasicAI : public engine::Component, public IUnitAI {
public:
    // --- IUnitAI
    int Side() const override { return _side; }
    void Die_Uninit() override;
    void SetSide(int side) override { _side = side; }
    void SetTurnedOn(bool on) override;
    void SetComponent(ITarget* target, IMovement* movement, const std::vector<IAttacker*>& attackers,
                      ISpawner* spawner, float rangeOfView) override;
    bool Enabled() const override { return enabled(); }
    // Declared by the interface; this AI gives them no behaviour.
    bool IsWaitingForAnimationEnd() const override { return false; }
    void SetIsWaitingForAnimationEnd(bool) override {}
    float RangeOfView() const override { return 0; }
    void SetRangeOfView(float) override {}
    // Only ends the dying state: a new life may switch the AI on again.
    void OnSpawnEnd() override { dead_ = false; }
    void AddStateChangedEvent(StateChangedHandler h) override { StateChangedEvent.Add(std::move(h)); }
    void RemoveStateChangedEvent(const StateChangedHandler& h) override { StateChangedEvent.Remove(h); }

    StateOfAI state() const { return _state; }
    void SetState(StateOfAI s) { _state = s; }
    ITarget* CurrentTarget() const { return currTarget.get(); }
    float rangeOfView() const { return rangeOfView_; }

    // The nearest living target of another side within `range` (units layer, triggers left out).
    ITarget* GetNearestEnemyInRange(float range) const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    template <class V> void Fields(V&) {}

    // Never raised: nothing in the game listens to this AI.
    engine::Event<> DieStartEvent;

protected:
    void WhenICanAttackTarget(IAttacker* gun, ITarget* target);
    void WhenMyAttackerReadyToAttack(IAttacker* gun);
    void SomeoneLeaveAttackRange(IAttacker* gun, ITarget* target);
    void CurrTargetDie(ITarget* target);

private:
    // Makes t the current target, listening to its death.
    void Take(ITarget* t);
    void Drop();
    void UnsubscribeGuns();

    engine::Event<AIStatesEnum, AIStatesEnum> StateChangedEvent;
    StateOfAI _state = StateOfAI::DISABLE;
    engine::Ref<ITarget> currTarget;
    engine::Ref<ITarget> myTarget;
    engine::Ref<IMovement> myMovement;
    std::vector<engine::Ref<IAttacker>> myAttackers;
    engine::Ref<ISpawner> mySpawner;
    float rangeOfView_ = 0;
    int _side = 0;
    bool dead_ = false;
};

} // namespace game

template <> struct engine::EnumNames<game::StateOfAI> {
    using E = game::StateOfAI;
    static constexpr engine::EnumName<E> values[] = {{E::SIMPLE_MOVEMENT, "SIMPLE_MOVEMENT"},
                                                     {E::TARGET_MOVEMENT, "TARGET_MOVEMENT"},
                                                     {E::ATTACKING, "ATTACKING"},
                                                     {E::STAY, "STAY"},
                                                     {E::DISABLE, "DISABLE"}};
};

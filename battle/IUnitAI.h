#pragma once
// The AI part of a battle object: decides what it does from ring contacts and
// gun events; switched on at the spawn end and off at death.
#include <vector>

#include "battle/BattleEnums.h"
#include "engine/util/Delegate.h"

namespace game {

class ITarget;
class IMovement;
class IAttacker;
class ISpawner;

class IUnitAI {
public:
    using StateChangedHandler = engine::Delegate<void(AIStatesEnum oldState, AIStatesEnum newState)>;

    virtual ~IUnitAI() = default;

    virtual int Side() const = 0;
    virtual void Die_Uninit() = 0;
    virtual void SetSide(int side) = 0;
    virtual void SetTurnedOn(bool on) = 0;
    // The battle object hands over its parts once, at its creation.
    virtual void SetComponent(ITarget* target, IMovement* movement, const std::vector<IAttacker*>& attackers,
                              ISpawner* spawner, float rangeOfView) = 0;
    virtual bool Enabled() const = 0;
    virtual bool IsWaitingForAnimationEnd() const = 0;
    virtual void SetIsWaitingForAnimationEnd(bool value) = 0;
    virtual float RangeOfView() const = 0;
    virtual void SetRangeOfView(float value) = 0;
    virtual void AddStateChangedEvent(StateChangedHandler h) = 0;
    virtual void RemoveStateChangedEvent(const StateChangedHandler& h) = 0;
    virtual void OnSpawnEnd() = 0;
};

} // namespace game

/*
 * Interface for reading a battle object's state and subscribing to its events, with SetLevel and
 * SetHasFly as its own setters. Handlers go in and out through Add and Remove pairs, and Remove
 * takes the handler itself, not a token, so a subscriber must be able to present the same one
 * again. An object with no target part reports infinite HP beside a MaxHP of 0, so check for a
 * target before working out a health share.
 */
#pragma once
// What a battle object shows and the events it raises: views, watchers, buffs
// and modules read it and subscribe here.
#include <string>
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/IAttacker.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// Pointers are enough for these types, while IAttacker.h is included whole because
// AttackStartHandler is taken from inside that class.
class IBaseControl;
class ITarget;
class IUnitAI;

class IBaseInfo {
public:
    using BaseHandler = engine::Delegate<void(IBaseControl* base)>;
    using TakeDamageHandler = engine::Delegate<void(int damage, DamageType type)>;
    using AttackStartHandler = IAttacker::AttackStartHandler;
    using SimpleHandler = engine::Delegate<void()>;
    using AiStateHandler = engine::Delegate<void(AIStatesEnum oldState, AIStatesEnum newState)>;

    virtual ~IBaseInfo() = default;

    virtual engine::GameObject* MyGameObject() const = 0;
    virtual int Level() const = 0;
    virtual void SetLevel(int value) = 0;
    virtual Race MyRace() const = 0;
    virtual bool HasFly() const = 0;
    virtual void SetHasFly(bool value) = 0;
    // The handler receives the object, so one handler can watch many; the spawn start and move
    // state events pass nothing, and their subscriber must already know whose event it hears.
    virtual void AddDieStartEvent(BaseHandler h) = 0;
    virtual void RemoveDieStartEvent(const BaseHandler& h) = 0;
    virtual void AddTakeDamageEvent(TakeDamageHandler h) = 0;
    virtual void RemoveTakeDamageEvent(const TakeDamageHandler& h) = 0;
    // Shares the gun's handler type, so a subscriber also receives the hit callback that lands the
    // attack.
    virtual void AddBaseAttackStartEvent(AttackStartHandler h) = 0;
    virtual void RemoveBaseAttackStartEvent(const AttackStartHandler& h) = 0;
    virtual void AddSpawnStartEvent(SimpleHandler h) = 0;
    virtual void RemoveSpawnStartEvent(const SimpleHandler& h) = 0;
    virtual void AddSpawnEndEvent(BaseHandler h) = 0;
    virtual void RemoveSpawnEndEvent(const BaseHandler& h) = 0;
    virtual void AddUnitSpawnedEvent(BaseHandler h) = 0;
    virtual void RemoveUnitSpawnedEvent(const BaseHandler& h) = 0;
    virtual void AddMoveStateChanged(SimpleHandler h) = 0;
    virtual void RemoveMoveStateChanged(const SimpleHandler& h) = 0;
    virtual void AddAiStateChanged(AiStateHandler h) = 0;
    virtual void RemoveAiStateChanged(const AiStateHandler& h) = 0;
    // Positive infinity without a target part.
    virtual float HP() const = 0;
    // 0 without a target part.
    virtual float MaxHP() const = 0;
    virtual bool IsMoving() const = 0;
    virtual bool IsSpawning() const = 0;
    virtual ObjectType MyObjectType() const = 0;
    virtual std::string ObjectId() const = 0;
    virtual int Side() const = 0;
    // Game seconds since the spawn ended.
    virtual float TimeCurrent() const = 0;
    virtual float TimeMax() const = 0;
    virtual float RangeOfView() const = 0;
    virtual engine::Vector3 MoveDirection() const = 0;
    virtual IUnitAI* MyAI() const = 0;
    virtual engine::Vector3 GlobalPosition() const = 0;
    virtual float DPS() const = 0;
    // The guns, in the order they were found.
    virtual std::vector<IAttackerInfo*> MyAttackers() const = 0;
    virtual ITarget* myTarget() const = 0;
};

} // namespace game

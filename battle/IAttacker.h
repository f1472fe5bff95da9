#pragma once
// A gun: sees targets through its range rings, attacks on order and lands the
// damage when the view calls the attack's hit callback.
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/StatRecords.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class ITarget;
class IAttacker;

// OnAttackConnected(duration, percentage, point): one landing of an attack. Duration 0 hits at once;
// a zero point hits the target, any other point is the centre of an area hit.
using HitCallback = std::function<void(float duration, float percentage, engine::Vector3 point)>;

// What a gun shows and answers; the orders a gun takes.
class IAttackerInfo {
public:
    virtual ~IAttackerInfo() = default;

    virtual std::string GunName() const = 0;
    virtual bool ReadyToFire() const = 0;
    virtual int Side() const = 0;
    // Seconds between attacks: 100 / AttackSpeed.
    virtual float AttackDelay() const = 0;
    virtual float Damage() const = 0;
    virtual void SetDamage(float value) = 0;
    virtual float CritChance() const = 0;
    virtual float CritMultiplier() const = 0;
    virtual float DPS() const = 0;
    virtual float AttackSpeed() const = 0;
    virtual void SetAttackSpeed(float value) = 0;
    virtual AttackType MyAttackType() const = 0;
    virtual TargetType MyTargetType() const = 0;
    virtual DamageType MyDamageType() const = 0;
    virtual float MaxRange() const = 0;
    virtual float MinRange() const = 0;
    virtual float AOERange() const = 0;
    // False when not ready or no target; true otherwise, whether or not the attack could start.
    virtual bool Attack(ITarget* target) = 0;
    // The area attack at a world point, sparing one target.
    virtual bool Attack(engine::Vector3 point, ITarget* alreadyDamagedTarget) = 0;
    virtual bool CanPossiblyAttack(ITarget* target) const = 0;
    virtual bool IsInRange(ITarget* target) const = 0;
    // The attackable targets in range, in order of arrival; empty when there are none.
    virtual std::vector<ITarget*> TargetsInRange() const = 0;
    // The same into a caller's buffer, so a target pick repeated many times a frame allocates nothing.
    virtual void CopyTargetsInRange(std::vector<ITarget*>& out) const { out = TargetsInRange(); }
};

class IAttacker : public IAttackerInfo {
public:
    using CritHandler = engine::Delegate<void(int critDamage)>;
    using TargetHandler = engine::Delegate<void(IAttacker* gun, ITarget* target)>;
    using AttackStartHandler =
        engine::Delegate<void(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& onAttackConnected)>;
    using ReadyHandler = engine::Delegate<void(IAttacker* gun)>;

    virtual engine::GameObject* myGameobject() const = 0;
    // Squared distance from the gun's holder to the target's collider, in the map's space; -1 without a target.
    virtual float SqrRangeToTarget(ITarget* target) const = 0;
    virtual void AddIJustHaveMadenCrit(CritHandler h) = 0;
    virtual void RemoveIJustHaveMadenCrit(const CritHandler& h) = 0;
    virtual void AddTargetGoOutOfRange(TargetHandler h) = 0;
    virtual void RemoveTargetGoOutOfRange(const TargetHandler& h) = 0;
    virtual void AddAttackStartEvent(AttackStartHandler h) = 0;
    virtual void RemoveAttackStartEvent(const AttackStartHandler& h) = 0;
    // Stops the over-time damage started last; empty when none was started.
    virtual const std::function<void()>& OnAttackStoped() const = 0;
    virtual void AddReadyToFireEvent(ReadyHandler h) = 0;
    virtual void RemoveReadyToFireEvent(const ReadyHandler& h) = 0;
    virtual void AddTargetInRange(TargetHandler h) = 0;
    virtual void RemoveTargetInRange(const TargetHandler& h) = 0;
    virtual void Die_Uninit() = 0;
    virtual void Init(const AttackStats& stats) = 0;
    virtual void SetSide(int side) = 0;
    virtual void OnSpawnEnd() = 0;
};

} // namespace game

#pragma once
// The damageable part of a battle object: health, armour, evasion and whether
// it may be attacked now. Guns and AIs hold targets through this role.
#include <string>

#include "battle/BattleEnums.h"
#include "battle/StatRecords.h"
#include "core/GameEnums.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace game {

class IUnitVisual;
class UnitTarget;

class ITarget {
public:
    using TakeDamageHandler = engine::Delegate<void(int damage, DamageType type)>;
    using TargetHandler = engine::Delegate<void(ITarget* target)>;
    using EvadedHandler = engine::Delegate<void()>;

    virtual ~ITarget() = default;

    // The unit side of a target, for hot paths where a dynamic_cast per target and pick costs too much.
    virtual UnitTarget* AsUnitTarget() { return nullptr; }

    virtual void AddTakeDamageEvent(TakeDamageHandler h) = 0;
    virtual void RemoveTakeDamageEvent(const TakeDamageHandler& h) = 0;
    virtual float Armor() const = 0;
    virtual void SetArmor(float value) = 0;
    virtual bool HasFly() const = 0;
    virtual void SetHasFly(bool value) = 0;
    virtual std::string ObjectId() const = 0;
    // Raised once when the health crosses to 0 or below.
    virtual void AddDieStartEvent(TargetHandler h) = 0;
    virtual void RemoveDieStartEvent(const TargetHandler& h) = 0;
    // Raised when the attackable or flying state changes.
    virtual void AddStateChangedEvent(TargetHandler h) = 0;
    virtual void RemoveStateChangedEvent(const TargetHandler& h) = 0;
    virtual bool EnabledToAttack() const = 0;
    virtual void SetEnabledToAttack(bool value) = 0;
    virtual float HP() const = 0;
    virtual float MaxHP() const = 0;
    virtual ArmorType MyArmorType() const = 0;
    virtual float EvasionChance() const = 0;
    virtual int Side() const = 0;
    virtual ObjectType TargetType() const = 0;
    virtual engine::Vector3 LocalPosition() const = 0;
    virtual engine::Vector3 GlobalPosition() const = 0;
    virtual void Init(const TargetStats& stats, ObjectType targetType, const std::string& objectId) = 0;
    virtual void OnSpawnEnd(bool shouldActivate) = 0;
    virtual void SetSide(int side) = 0;
    // The plain intake: evasion, damage-type rule, health.
    virtual void TakeDamage(float damage, DamageType type) = 0;
    // Kills at once: the health becomes -1.
    virtual void DieMotherFuckerDie() = 0;
    virtual void Die_Uninit() = 0;
    virtual engine::Collider* targetCollider() const = 0;
    virtual void AddIJustHaveEvaded(EvadedHandler h) = 0;
    virtual void RemoveIJustHaveEvaded(const EvadedHandler& h) = 0;
    virtual SizeOfTarget TargetSize() const = 0;
    // Where shots aim.
    virtual engine::Transform* AttackPoint() const = 0;
    virtual void SetAttackPoint(engine::Transform* point) = 0;
    virtual IUnitVisual* MyUnitVisual() const = 0;
    virtual void SetMyUnitVisual(IUnitVisual* visual) = 0;
    virtual void SetTargetCollider(engine::Collider* capsule) = 0;
    // False once the object is destroyed; a pooled unit stays alive through its deaths.
    virtual bool GameobjectIsAlive() const = 0;
};

} // namespace game

#pragma once
// The orders a battle object takes: views end its spawn and death, level play
// spawns it, buffs and modules hurt it.
#include <string>
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/StatRecords.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace engine {
class Transform;
}

namespace game {

class ITarget;
class IAttacker;
class IUnitVisual;
class Path;

class IBaseControl {
public:
    using EvadedHandler = engine::Delegate<void(std::string text)>;
    using CritHandler = engine::Delegate<void(int critDamage)>;

    virtual ~IBaseControl() = default;

    // Orders one of this object's guns to attack; nothing for another object's gun.
    virtual void Attack(ITarget* target, IAttacker* attacker) = 0;
    // Called by the view when the death animation is over.
    virtual void DieEnd() = 0;
    virtual void FollowPath(Path* path) = 0;
    virtual void MoveToTarget(ITarget* target) = 0;
    virtual void Init(const BaseStats& stats, ObjectType type, const std::string& objectId) = 0;
    virtual void SetIsSpawningUnits(bool itSpawning) = 0;
    virtual void SpawnItselfStart(int side, engine::Vector3 point, Path* path) = 0;
    virtual void SpawnItselfStart() = 0;
    virtual void SpawnItselfStart(int side) = 0;
    virtual void AddIJustHaveEvaded(EvadedHandler h) = 0;
    virtual void RemoveIJustHaveEvaded(const EvadedHandler& h) = 0;
    virtual void AddIJustHaveMadenCrit(CritHandler h) = 0;
    virtual void RemoveIJustHaveMadenCrit(const CritHandler& h) = 0;
    // Called by the view when the object has appeared.
    virtual void SpawnEnd() = 0;
    virtual engine::Vector3 Position() const = 0;
    virtual std::vector<IBaseControl*> SpawnUnit() = 0;
    virtual void StopMovement() = 0;
    virtual void TakeDamage(float damage, DamageType type) = 0;
    virtual void SetUnitVisual(IUnitVisual* visual) = 0;
    virtual void SetAttackPoint(engine::Transform* attackPoint) = 0;
    // Switches the AI and the whole object on or off.
    virtual void SetEnabled(bool isEnabled) = 0;
    virtual bool WaitForAnimationEnd() const = 0;
    virtual void SetWaitForAnimationEnd(bool value) = 0;
    virtual void JumpTo(engine::Vector3 point, float time, bool moveToPath) = 0;
    virtual void DieMotherFuckerDie() = 0;
};

} // namespace game

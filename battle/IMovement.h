/*
 * Interface that keeps a walker's settings, such as speed, flight and goal, apart from the orders
 * that start, redirect or stop it. In Movement the goal is read when a route is computed, so
 * SetMoveToExit belongs before FollowPath. Move state handlers get no arguments and read IsMoving
 * for the new value.
 */
#pragma once
// The walking part of a battle object: drives its navigation agent to the core
// or to the exit, stops and resumes on the AI's orders.
#include "battle/BattleEnums.h"
#include "battle/StatRecords.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace game {

class ITarget;
class Path;
class PointOfPath;

class IMovement {
public:
    using MoveStateHandler = engine::Delegate<void()>;

    virtual ~IMovement() = default;

    virtual ObjectType GetObjectType() const = 0;
    virtual void SetObjectType(ObjectType type) = 0;
    virtual Path* GetPath() const = 0;
    virtual void SetPath(Path* path) = 0;
    virtual bool MoveToExit() const = 0;
    virtual void SetMoveToExit(bool value) = 0;
    virtual PointOfPath* GetLastVisitPoint() const = 0;
    virtual void SetLastVisitPoint(PointOfPath* point) = 0;
    virtual bool IsMoving() const = 0;
    virtual bool IsFollowPath() const = 0;
    virtual float MoveSpeed() const = 0;
    virtual void SetMoveSpeed(float value) = 0;
    virtual bool HasFly() const = 0;
    virtual void SetHasFly(bool value) = 0;
    virtual void Die_Uninit() = 0;
    // Movement ignores the path given here and routes to the exit or the core.
    virtual void FollowPath(Path* path) = 0;
    virtual void MoveToTarget(ITarget* target) = 0;
    virtual void JumpTo(engine::Vector3 targetGlobalPosition, float time, bool moveToPath) = 0;
    virtual void Init(const MovementStats& stats) = 0;
    virtual void StopMovement() = 0;
    virtual void ContinuePath() = 0;
    // Movement compares the flag once per Update, so a stop and restart within one frame raise
    // nothing.
    virtual void AddMoveStateChanged(MoveStateHandler h) = 0;
    virtual void RemoveMoveStateChanged(const MoveStateHandler& h) = 0;
    virtual engine::Vector3 Direction() const = 0;
    virtual void GoToSpawner() = 0;
    virtual void GoToCore() = 0;
};

} // namespace game

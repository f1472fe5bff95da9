#pragma once
// The walking part of an enemy unit: one navigation agent, one route to the
// core (or to the exit for units carrying a soul away), flying or walking areas,
// off-mesh links crossed at once, and a re-route when the walkable area changes.
#include "battle/IMovement.h"
#include "battle/Path.h"
#include "battle/PointOfPath.h"
#include "engine/loop/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/util/Event.h"

namespace game {

class Movement : public engine::Component, public IMovement {
public:
    static constexpr float AGENT_HEIGHT = 15;
    static constexpr float AGENT_ANGULAR_SPEED = 300;
    static constexpr float AGENT_ACCELERATION = 10000;
    static constexpr float AGENT_STOPPING_DISTANCE = 2;
    static constexpr int FLY_AREA_MASK = 15;
    static constexpr int NO_FLY_AREA_MASK = 7;
    // Flight height in our levels' units, within the upright range column of every tower kind.
    static constexpr float FLY_BASE_OFFSET = 4;
    static constexpr float NO_FLY_BASE_OFFSET = 0;

    // Set by level play when the battle scene starts.
    static engine::Ref<engine::Transform> CorePosition;
    static engine::Ref<engine::Transform> ExitPosotion;
    static engine::Vector3 SpawnPoint;

    // --- IMovement
    ObjectType GetObjectType() const override { return _objectType; }
    void SetObjectType(ObjectType type) override { _objectType = type; }
    Path* GetPath() const override { return tmpPath.get(); }
    void SetPath(Path* p) override { tmpPath = p; }
    bool MoveToExit() const override { return _moveToExit; }
    void SetMoveToExit(bool value) override { _moveToExit = value; }
    PointOfPath* GetLastVisitPoint() const override { return LastVisitPoint.get(); }
    void SetLastVisitPoint(PointOfPath* point) override { LastVisitPoint = point; }
    bool IsMoving() const override { return _isMoving; }
    bool IsFollowPath() const override { return IsFollowPath_; }
    float MoveSpeed() const override;
    void SetMoveSpeed(float value) override;
    bool HasFly() const override { return _hasFly; }
    void SetHasFly(bool value) override;
    void Die_Uninit() override;
    // The argument is not used: the route always leads to the core, or to the exit.
    void FollowPath(Path* path) override;
    void MoveToTarget(ITarget* target) override;
    void JumpTo(engine::Vector3 targetGlobalPosition, float time, bool moveToPath) override;
    void Init(const MovementStats& stats) override;
    void StopMovement() override;
    void ContinuePath() override { FollowPath(tmpPath.get()); }
    void AddMoveStateChanged(MoveStateHandler h) override { MoveStateChanged.Add(std::move(h)); }
    void RemoveMoveStateChanged(const MoveStateHandler& h) override { MoveStateChanged.Remove(h); }
    engine::Vector3 Direction() const override;
    void GoToSpawner() override;
    void GoToCore() override;

    // The index of the waypoint the unit should head for (no caller in the game).
    int GetCurrentPoint(Path* p);
    engine::NavMeshAgent* Agent() const { return agent.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("_hasFly", _hasFly);
        v("agent", agent);
    }

private:
    bool AgentReady() const;
    void RouteTo(const engine::Vector3& goal);
    engine::Vector3 Goal() const;
    void OnReloadMovement();
    engine::Routine ReloadRoutine();

    bool _hasFly = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Event<> MoveStateChanged;
    bool LastMoveState = false;
    bool _isMoving = false;
    bool IsFollowPath_ = false;
    ObjectType _objectType = ObjectType::NONE;
    engine::Ref<PointOfPath> LastVisitPoint;
    engine::Ref<Path> tmpPath;
    engine::NavMeshPath path;
    engine::RoutineHandle reloadEnum;
    bool _moveToExit = false;
};

} // namespace game

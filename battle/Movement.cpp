/*
 * Steers a navigation agent along routes computed here and handed to it whole. The agent stays
 * disabled from Awake until FollowPath or MoveToTarget enables it. Orders set the moving flag, and
 * Update compares it with the last frame's value to raise MoveStateChanged. A reload message makes
 * active units compute their route again. The core, exit and spawn positions are static, so all
 * walkers share them.
 */
#include "battle/Movement.h"

#include <limits>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

engine::Ref<engine::Transform> Movement::CorePosition;
engine::Ref<engine::Transform> Movement::ExitPosotion;
engine::Vector3 Movement::SpawnPoint;

void Movement::Awake() {
    engine::NavMesh::SetAvoidancePredictionTime(5);
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->SetEnabled(false);
    Messenger<>::AddListener(GameEvents::ReloadMovement, {this, &Movement::OnReloadMovement});
}

void Movement::OnDestroy() { Messenger<>::RemoveListener(GameEvents::ReloadMovement, {this, &Movement::OnReloadMovement}); }

// A disabled agent counts as not ready even if it was on the mesh before.
bool Movement::AgentReady() const {
    engine::NavMeshAgent* a = agent.get();
    return a && a->isActiveAndEnabled() && a->isOnNavMesh();
}

// Without the chosen transform the goal is the unit's own position, so it has nowhere to go.
engine::Vector3 Movement::Goal() const {
    engine::Transform* t = _moveToExit ? ExitPosotion.get() : CorePosition.get();
    return t ? t->position() : transform()->position();
}

// Needs a non-null agent, which callers check first. The start is lowered by the base offset: a
// flyer at height 5 with offset 2 is routed from height 3.
void Movement::RouteTo(const engine::Vector3& goal) {
    path.ClearCorners();
    // From the agent's point on the mesh: a flyer's object hovers its base offset above it.
    const engine::Vector3 from = transform()->position() - engine::Vector3::up() * agent->baseOffset;
    engine::NavMesh::CalculatePath(from, goal, engine::NavMesh::AllAreas, path);
    agent->SetPath(path);
}

float Movement::MoveSpeed() const { return agent ? agent->speed : 0.0f; }
// The agent alone holds the speed, so a value set without one is lost.
void Movement::SetMoveSpeed(float value) {
    if (agent) agent->speed = value;
}

void Movement::SetHasFly(bool value) {
    _hasFly = value;
    if (!agent) return;
    agent->areaMask = value ? FLY_AREA_MASK : NO_FLY_AREA_MASK;
    agent->baseOffset = value ? FLY_BASE_OFFSET : NO_FLY_BASE_OFFSET;
}

void Movement::Die_Uninit() {
    // Must come before the agent is disabled, since StopMovement halts only a ready agent.
    StopMovement();
    if (agent) agent->SetEnabled(false);
    // A pending reload would otherwise reroute a unit that is enabled again before it fires.
    if (reloadEnum.running()) StopRoutine(reloadEnum);
}

void Movement::FollowPath(Path* /*unused*/) {
    if (!agent) return;
    // An agent that is not ready is enabled and warped to a mesh point within 100 of the pool, or
    // to zero if none is found. Without a pool the order is dropped and the flags stay as they
    // were.
    if (!AgentReady()) {
        engine::GameObject* pool = engine::GameObject::Find("UnitsPool");
        if (!pool) return;
        agent->SetEnabled(true);
        engine::NavMeshHit hit;
        const bool found =
            engine::NavMesh::SamplePosition(pool->transform().position(), hit, 100, engine::NavMesh::AllAreas);
        agent->Warp(found ? hit.position : engine::Vector3::zero());
    }
    agent->SetEnabled(true);
    // Clears both flags, so it has to run before they are set.
    StopMovement();
    _isMoving = true;
    IsFollowPath_ = true;
    agent->ResetPath();
    RouteTo(Goal());
    // StopMovement left the agent stopped; without this it would stand still on its new route.
    agent->isStopped = false;
}

void Movement::StopMovement() {
    _isMoving = false;
    IsFollowPath_ = false;
    if (AgentReady()) agent->isStopped = true;
}

void Movement::MoveToTarget(ITarget* /*target*/) {
    if (!agent) return;
    agent->SetEnabled(true);
    StopMovement();
    _isMoving = true;
    agent->isStopped = false;
}

// Swaps the route only: a halted agent stays halted and the flags do not change.
void Movement::GoToSpawner() {
    if (!AgentReady()) return;
    agent->ResetPath();
    RouteTo(SpawnPoint);
}

void Movement::GoToCore() {
    if (!AgentReady()) return;
    agent->ResetPath();
    // Goes to the core even when _moveToExit is set, unlike Goal.
    engine::Transform* core = CorePosition.get();
    RouteTo(core ? core->position() : transform()->position());
}

void Movement::JumpTo(engine::Vector3, float, bool) {
    StopMovement();
    if (agent) agent->SetEnabled(false);
}

void Movement::Init(const MovementStats& stats) {
    engine::Log::Error("Init");
    if (!agent) return;
    agent->radius = stats.AgentSize;
    agent->height = AGENT_HEIGHT;
    agent->angularSpeed = AGENT_ANGULAR_SPEED;
    agent->acceleration = AGENT_ACCELERATION;
    agent->stoppingDistance = AGENT_STOPPING_DISTANCE;
    agent->autoBraking = false;
    agent->speed = stats.MoveSpeed;
    IsFollowPath_ = true;
}

engine::Vector3 Movement::Direction() const { return agent ? agent->velocity() : engine::Vector3::zero(); }

void Movement::Update() {
    if (_isMoving != LastMoveState) MoveStateChanged.Raise();
    LastMoveState = _isMoving;
    engine::NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled() && a->isOnOffMeshLink()) {
        const engine::OffMeshLinkData link = a->currentOffMeshLinkData();
        // A link is crossed within one frame: the agent is halted, put at the link's end and
        // released.
        a->isStopped = true;
        a->SetNextPosition(link.endPos);
        a->CompleteOffMeshLink();
        a->isStopped = false;
        transform()->LookAt(a->nextPosition());
    }
}

void Movement::OnReloadMovement() {
    if (!gameObject()->activeInHierarchy()) return;
    // Restarting the wait turns a burst of reload messages into one reroute, two frame ends after
    // the last.
    if (reloadEnum.running()) StopRoutine(reloadEnum);
    reloadEnum = StartRoutine(ReloadRoutine());
}

engine::Routine Movement::ReloadRoutine() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    if (agent && agent->isActiveAndEnabled()) {
        RouteTo(Goal());
        agent->isStopped = false;
    }
}

// Picks the later of the two nearest points, so a unit between two points heads forward. With
// distances 5, 2 and 3 the nearest is index 1 and the second index 2, giving 2.
int Movement::GetCurrentPoint(Path* p) {
    if (!p) return 0;
    const std::vector<engine::Transform*> list = p->getTransformList();
    const engine::Vector3 me = transform()->position();
    const float inf = std::numeric_limits<float>::infinity();
    int nearest = 0, second = 0;
    float nearestD = inf, secondD = inf;
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Transform* t = list[i];
        if (!t) continue;
        if (PointOfPath* last = LastVisitPoint.get()) {
            // The last visited point is matched by position, within about 0.00001 units, and the
            // point after it wins over any distance.
            if ((last->transform()->position() - t->position()).sqrMagnitude() < 1e-10f) {
                nearest = second = static_cast<int>(i) + 1;
                break;
            }
        }
        const float d = (t->position() - me).magnitude();
        if (d < nearestD) {
            second = nearest;
            secondD = nearestD;
            nearest = static_cast<int>(i);
            nearestD = d;
        } else if (d < secondD) {
            second = static_cast<int>(i);
            secondD = d;
        }
    }
    int index = std::max(nearest, second);
    if (index < p->MaxSize()) {
        engine::Transform* t = p->GetPoint(index);
        const float stop = agent ? agent->stoppingDistance : 0.0f;
        // A point already within stopping distance counts as reached, so the next one is taken.
        if (t && (t->position() - me).magnitude() < stop) index += 1;
    }
    // Holds the index at the last point: 4 with a MaxSize of 4 becomes 3. A MaxSize of 0 gives -1,
    // while a null path gives 0.
    return std::min(index, p->MaxSize() - 1);
}

} // namespace game

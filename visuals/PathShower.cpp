/*
 * Keeps a navigation agent walking the route and replans it on game events. SetPosition starts
 * each leg, and OnTriggerEnter calls it again on arrival, which drives the loop. CheckPath and
 * ReloadMovement recompute the route midway and fall back to a fresh start towards the core when
 * it is incomplete. toPosition holds the goal SetPosition last chose, and toFinish tells it which
 * leg comes next.
 */
#include "visuals/PathShower.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/util/Log.h"

namespace game {

void PathShower::Awake() {
    // One setting for every agent of the scene.
    engine::NavMesh::SetAvoidancePredictionTime(kAvoidancePredictionTime);
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &PathShower::OnGameStart});
    Messenger<TowerBase*>::AddListener(GameEvents::TowerBuild, {this, &PathShower::OnTowerCreate});
    Messenger<float>::AddListener(GameEvents::TimeScaleUpdate, {this, &PathShower::OnTimeScaleUpdate});
    Messenger<>::AddListener(GameEvents::ReloadMovement, {this, &PathShower::ReloadMovement});
    // Lets OnDestroy skip the removal when Awake never ran, and keeps it from running twice.
    listening_ = true;
    if (engine::GameObject* exit = engine::GameObject::Find("PointOfPath_upSpawn")) exitPosition = &exit->transform();
    if (engine::GameObject* core = engine::GameObject::Find("PointOfPath_down")) corePosition = &core->transform();
    toPosition = corePosition;
    // Read before any walking, as each reset puts the walker back here.
    startPosition = transform()->position();
}

void PathShower::OnDestroy() {
    if (!listening_) return;
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &PathShower::OnGameStart});
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerBuild, {this, &PathShower::OnTowerCreate});
    Messenger<float>::RemoveListener(GameEvents::TimeScaleUpdate, {this, &PathShower::OnTimeScaleUpdate});
    Messenger<>::RemoveListener(GameEvents::ReloadMovement, {this, &PathShower::ReloadMovement});
    listening_ = false;
}

bool PathShower::AgentOn() const {
    engine::NavMeshAgent* a = agent.get();
    return a && a->isActiveAndEnabled();
}

void PathShower::OnGameStart() { StartRoutine(StartAfterTwoFrames()); }

engine::Routine PathShower::StartAfterTwoFrames() {
    co_await engine::Frames{2};
    SetPosition();
}

void PathShower::OnTowerCreate(TowerBase* /*tower*/) { CheckPath(); }
void PathShower::OnTimeScaleUpdate(float /*scale*/) { CheckPath(); }

void PathShower::ResetPosition() {
    // Off and on again: the trail starts afresh and the agent is placed anew at the start.
    gameObject()->SetActive(false);
    transform()->SetPosition(startPosition);
    gameObject()->SetActive(true);
}

// With showExit, toFinish is true while the walker heads for the core. The first call resets and
// aims at the core, the next one, on arrival, goes on to the exit without a reset, and the third
// starts over. Without showExit, each call resets and walks to the core again.
void PathShower::SetPosition() {
    if (showExit) {
        toPosition = toFinish ? exitPosition : corePosition;
        if (toFinish) {
            toFinish = false;
        } else {
            ResetPosition();
            toFinish = true;
        }
    } else {
        ResetPosition();
    }
    engine::NavMeshAgent* a = agent.get();
    engine::Transform* to = toPosition.get();
    if (!a || !to) return;
    a->SetEnabled(true);
    a->SetDestination(to->position());
}

void PathShower::CheckPath() {
    engine::Transform* to = toPosition.get();
    // Before the walk starts there is no agent on the mesh to ask.
    if (!AgentOn() || !to) return;
    engine::NavMeshPath check;
    agent->CalculatePath(to->position(), check);
    if (check.status() != engine::NavMeshPathStatus::PathComplete) {
        toPosition = corePosition;
        // Cleared before SetPosition runs: left true with showExit, it would pick the exit instead
        // of the core.
        toFinish = false;
        ResetPosition();
        SetPosition();
        return;
    }
    agent->SetDestination(to->position());
}

void PathShower::ReloadMovement() {
    if (!gameObject()->activeInHierarchy()) return;
    // Several requests in quick succession end in one reload: the newest replaces the one still
    // waiting.
    if (reloadEnum.running()) StopRoutine(reloadEnum);
    reloadEnum = StartRoutine(ReloadRoutine());
}

engine::Routine PathShower::ReloadRoutine() {
    if (!AgentOn()) co_return;
    agent->isStopped = true;
    path = agent->path();
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // Read again, because the agent may be gone or switched off after the wait.
    engine::NavMeshAgent* a = agent.get();
    engine::Transform* goal = showExit ? exitPosition.get() : corePosition.get();
    if (!a || !a->enabled() || !goal) co_return;
    // Lowers the pivot to the agent's base on the mesh: a pivot at height 1.5 with baseOffset 0.5
    // plans from height 1.
    const engine::Vector3 from = transform()->position() - engine::Vector3::up() * a->baseOffset;
    engine::NavMesh::CalculatePath(from, goal->position(), engine::NavMesh::AllAreas, path);
    a->SetPath(path);
    a->isStopped = false;
    if (path.status() != engine::NavMeshPathStatus::PathComplete) {
        engine::Log::Info("NoPath");
        toPosition = corePosition;
        toFinish = false;
        ResetPosition();
        SetPosition();
    }
}

void PathShower::OnTriggerEnter(engine::Collider& other) {
    const std::string& name = other.gameObject()->name;
    if (engine::Transform* core = corePosition.get(); core && name == core->gameObject()->name) SetPosition();
    // Counts only on the exit leg; on the way to the core toFinish is true and touching the exit
    // changes nothing.
    if (engine::Transform* exit = exitPosition.get();
        exit && name == exit->gameObject()->name && showExit && !toFinish)
        SetPosition();
}

void PathShower::Update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled() || !a->isOnOffMeshLink()) return;
    const engine::OffMeshLinkData link = a->currentOffMeshLinkData();
    a->isStopped = true;
    // Has to be off before the position jumps and may return only after the link is completed.
    if (engine::GameObject* trail = particleSystem.get()) trail->SetActive(false);
    a->SetNextPosition(link.endPos);
    a->CompleteOffMeshLink();
    if (engine::GameObject* trail = particleSystem.get()) trail->SetActive(true);
    a->isStopped = false;
    transform()->LookAt(a->nextPosition());
}

} // namespace game

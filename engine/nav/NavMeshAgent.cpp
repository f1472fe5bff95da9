/*
 * Connects a component to the NavCrowd that simulates it. OnEnable registers the agent and keeps
 * the crowd and a slot number; the other methods pass their call on with that slot, and OnDisable
 * gives it back. Route, position and link state are thus held by the crowd and end with the
 * registration. While disabled, SetDestination, CalculatePath, SetPath and Warp log a warning and
 * return false, whereas the other calls quietly do nothing or return a default.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {

void NavMeshAgent::OnEnable() {
    // Taken from the object's own world, not from the current engine that the static NavMesh calls
    // use.
    NavMeshSystem& sys = World::Of(*gameObject()).engine().System<NavMeshSystem>();
    crowd_ = &sys.crowd();
    slot_ = crowd_->Add(*this);
}

void NavMeshAgent::OnDisable() {
    // Clearing both fields afterwards makes a second call harmless and turns later queries to
    // their defaults.
    if (crowd_ && slot_ >= 0) crowd_->Remove(slot_);
    crowd_ = nullptr;
    slot_ = -1;
}

bool NavMeshAgent::Registered(const char* what) const {
    if (crowd_ && slot_ >= 0) return true;
    Log::Warning("NavMeshAgent '", gameObject() ? gameObject()->name : std::string("?"), "': ", what,
                 " needs an enabled agent on an active object");
    return false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    return Registered("SetDestination") && crowd_->SetDestination(slot_, target);
}
Vector3 NavMeshAgent::destination() const { return crowd_ ? crowd_->destination(slot_) : Vector3(); }
bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) {
    // Emptied first, so a refused call does not leave an older path in the caller's hands.
    path = NavMeshPath();
    return Registered("CalculatePath") && crowd_->CalculatePath(slot_, target, path);
}
bool NavMeshAgent::SetPath(const NavMeshPath& path) { return Registered("SetPath") && crowd_->SetPath(slot_, path); }
void NavMeshAgent::ResetPath() {
    if (crowd_) crowd_->ResetPath(slot_);
}
bool NavMeshAgent::Warp(const Vector3& position) { return Registered("Warp") && crowd_->Warp(slot_, position); }
void NavMeshAgent::CompleteOffMeshLink() {
    if (crowd_) crowd_->CompleteOffMeshLink(slot_);
}
bool NavMeshAgent::hasPath() const { return crowd_ && crowd_->hasPath(slot_); }
bool NavMeshAgent::pathPending() const { return crowd_ && crowd_->pathPending(slot_); }
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return crowd_ ? crowd_->pathStatus(slot_) : NavMeshPathStatus::PathInvalid;
}
NavMeshPath NavMeshAgent::path() const { return crowd_ ? crowd_->path(slot_) : NavMeshPath(); }
// Infinity rather than 0, so that a disabled agent never looks as if it had arrived.
float NavMeshAgent::remainingDistance() const { return crowd_ ? crowd_->remainingDistance(slot_) : Mathf::Infinity; }
NavMeshRouteState NavMeshAgent::routeState() const {
    return crowd_ ? crowd_->routeState(slot_) : NavMeshRouteState();
}
uint64_t NavMeshAgent::routeStamp(bool prepareMesh) const { return crowd_ ? crowd_->routeStamp(prepareMesh) : 0; }
bool NavMeshAgent::isOnNavMesh() const { return crowd_ && crowd_->isOnNavMesh(slot_); }
bool NavMeshAgent::isOnOffMeshLink() const { return crowd_ && crowd_->isOnOffMeshLink(slot_); }
OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    return crowd_ ? crowd_->currentOffMeshLinkData(slot_) : OffMeshLinkData();
}
Vector3 NavMeshAgent::velocity() const { return crowd_ ? crowd_->velocity(slot_) : Vector3(); }
Vector3 NavMeshAgent::nextPosition() const {
    return crowd_ ? crowd_->nextPosition(slot_) : transform()->position();
}
void NavMeshAgent::SetNextPosition(const Vector3& position) {
    if (crowd_) crowd_->SetNextPosition(slot_, position);
}

} // namespace engine

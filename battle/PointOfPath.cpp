/*
 * Issues the route of path-following units again when they enter the node's trigger. With the gate
 * open the entry starts the ContinuePath routine directly; with it closed the unit waits in
 * movementList until Update finds the gate open or the unit leaves. The routine marks the node as
 * last visited, and that mark keeps a repeated entry from restarting the route.
 */
#include "battle/PointOfPath.h"

#include <algorithm>

#include "battle/IMovement.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/util/Random.h"

namespace game {

engine::Vector3 PointOfPath::GetRandomPoint() const {
    auto* box = GetComponent<engine::BoxCollider>();
    if (!box) return transform()->position();
    const engine::Vector3 half = box->size * 0.5f;
    // The rectangle is in local space at height 0; TransformPoint then applies the node's
    // position, rotation and scale.
    const engine::Vector3 local(engine::Random::Range(box->center.x - half.x, box->center.x + half.x), 0,
                                engine::Random::Range(box->center.z - half.z, box->center.z + half.z));
    return transform()->TransformPoint(local);
}

void PointOfPath::Update() {
    if (WaitClick || movementList.empty()) return;
    for (const auto& m : movementList)
        if (m) StartRoutine(ContinuePath(m));
    // Each routine holds its own handle, so emptying the list loses no unit.
    movementList.clear();
}

void PointOfPath::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger) return;
    IMovement* m = other.gameObject()->GetComponent<IMovement>();
    if (!m) return;
    if (m->IsMoving() && m->GetLastVisitPoint() != this && m->IsFollowPath()) {
        if (!WaitClick) StartRoutine(ContinuePath(m));
        else movementList.emplace_back(m);
    } else {
        m->SetLastVisitPoint(this);
    }
}

void PointOfPath::OnTriggerExit(engine::Collider& other) {
    IMovement* m = other.gameObject()->GetComponent<IMovement>();
    if (!m) return;
    auto it = std::find(movementList.begin(), movementList.end(), engine::Ref<IMovement>(m));
    if (it != movementList.end()) movementList.erase(it);
}

engine::Routine PointOfPath::ContinuePath(engine::Ref<IMovement> movement) {
    co_await engine::EndOfFrame{};
    // The unit may have been destroyed during the wait, so the handle is read again.
    if (IMovement* m = movement.get()) {
        m->SetLastVisitPoint(this);
        m->ContinuePath();
    }
}

} // namespace game

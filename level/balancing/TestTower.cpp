/*
 * Records when the test unit passes through the range of each basis. A relay's trigger filters
 * what touches it and raises its basis name; TestTower, subscribed in Awake, stores the game time
 * under that name. Relays must therefore be listed before Awake runs. Counting from 0, even places
 * in a list are entries and odd places exits, which holds while one test unit at a time is in
 * range.
 */
#include "level/balancing/TestTower.h"

#include "battle/ITarget.h"
#include "core/Basis.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/util/Log.h"
#include "level/balancing/UnitForTesting.h"

namespace game {

void ViewRelayForTestTower::Awake() {
    if (!MyBasis || MyBasis->BaseRangeInc.size() < 7) {
        engine::Log::Error("ViewRelayForTestTower ", gameObject()->name,
                           ": needs a basis with at least 7 range steps");
        return;
    }
    SetRange(MyBasis->BaseRange * MyBasis->BaseRangeInc[6]);
}

float ViewRelayForTestTower::Range() const { return ColliderOfView ? ColliderOfView->radius : 0.0f; }

void ViewRelayForTestTower::SetRange(float value) {
    if (!ColliderOfView) {
        auto* c = gameObject()->AddComponent<engine::CapsuleCollider>();
        c->isTrigger = true;
        c->center = {0, 0, 0};
        c->axis = engine::CapsuleCollider::Y;
        ColliderOfView = c;
    }
    ColliderOfView->height = 4 * value;
    ColliderOfView->radius = value;
}

void ViewRelayForTestTower::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.attachedObject();
    if (!MyBasis || !go || !go->GetComponent<UnitForTesting>()) return;
    ITarget* target = go->GetComponent<ITarget>();
    if (!target || !target->EnabledToAttack()) return;
    entered.Raise(MyBasis->Name);
}

void ViewRelayForTestTower::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = other.attachedObject();
    // Unlike entering, leaving does not ask EnabledToAttack: a unit that stopped being attackable
    // inside the range must still close its interval.
    if (!MyBasis || !go || !go->GetComponent<UnitForTesting>()) return;
    left.Raise(MyBasis->Name);
}

void TestTower::Awake() {
    for (auto& relay : Relays) {
        if (!relay) continue;
        relay->entered.Add({this, &TestTower::OnEnter});
        relay->left.Add({this, &TestTower::OnLeave});
    }
}

void TestTower::OnTowerRangeEnterExit(std::string basisName) { times[basisName].push_back(engine::Time::time()); }

void TestTower::OnEnter(std::string basisName) { OnTowerRangeEnterExit(std::move(basisName)); }

void TestTower::OnLeave(std::string basisName) {
    auto it = times.find(basisName);
    // An odd count means an entry is still open: {3.0} takes the exit time, while {3.0, 5.5} is
    // already closed and ignores it.
    if (it == times.end() || it->second.size() % 2 == 0) return;
    OnTowerRangeEnterExit(std::move(basisName));
}

} // namespace game

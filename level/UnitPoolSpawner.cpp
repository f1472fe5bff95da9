/*
 * Hands out units from a list of inactive ones and takes them back for reuse. A spawn takes the
 * front of the list and CollectUnit appends to the end, so the unit that has waited longest goes
 * out first, and a new one is cloned from DefaultUnit only when the list is empty. Link points to
 * the spawner in use, and a second one removes itself in Awake.
 */
#include "level/UnitPoolSpawner.h"

#include "core/UnitStats.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/World.h"
#include "engine/util/Random.h"

namespace game {

engine::Ref<UnitPoolSpawner> UnitPoolSpawner::Link;

void UnitPoolSpawner::Awake() {
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    Link = this;
}

void UnitPoolSpawner::OnDestroy() {
    // A duplicate that destroyed itself must not clear the link to the spawner still in use.
    if (Link.get() == this) Link = nullptr;
}

UnitBase* UnitPoolSpawner::SpawnUnit(const UnitStats& unitStats, Path* p, float delay, float hpFactor) {
    return SpawnUnitInPosition(unitStats, p, delay, transform()->position(), false, hpFactor, false, false);
}

UnitBase* UnitPoolSpawner::SpawnUnitInPosition(const UnitStats& unitStats, Path* p, float delay,
                                               engine::Vector3 position, bool exitMove, float hpFactor,
                                               bool autoActivation, bool needScatter) {
    // Units that were destroyed from outside are dropped from the list.
    std::erase_if(PoolUnits, [](const engine::Ref<UnitBase>& u) { return !u; });
    if (PoolUnits.empty()) {
        if (!DefaultUnit) return nullptr;
        engine::GameObject* go = engine::Instantiate(*DefaultUnit->gameObject(), transform());
        // Kept inactive like a collected unit, so that activation waits until Init, placement and
        // the model are done.
        go->SetActive(false);
        PoolUnits.emplace_back(go->GetComponent<UnitBase>());
    }
    // A null path reuses the one remembered from an earlier spawn.
    if (p) path = p;
    UnitBase* unit = PoolUnits.front().get();
    if (!unit) return nullptr;
    unit->Init(unitStats, hpFactor);
    if (!UnitsMap) UnitsMap = engine::GameObject::Find("UnitsMap");
    if (engine::GameObject* map = UnitsMap.get()) unit->transform()->SetParent(&map->transform(), true);
    // The unit starts ahead by the way it covers in delay: MoveSpeed 3 and delay 0.5 give 1.5
    // times forwardDirection. With scatter it is placed around position instead, yet
    // SpawnItselfStart still receives this point.
    const engine::Vector3 forward = position + forwardDirection * (unitStats.MoveSpeed * delay);
    engine::Vector3 place = forward;
    if (needScatter) {
        const engine::Vector2 r = engine::Random::insideUnitCircle() * distanceToScatter;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(position + engine::Vector3(r.x, 0, r.y), hit, 1,
                                            engine::NavMesh::AllAreas))
            place = hit.position;
        else
            place = position;
    }
    unit->transform()->SetPosition(place);
    unit->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The kind's model goes on before the unit does: the last kind's model never wakes in this life.
    unit->ShowModel(unitStats.model);
    unit->gameObject()->SetActive(true);
    unit->SpawnItselfStart(Side, forward, path.get(), unitStats.model, autoActivation);
    if (exitMove) StartRoutine(MoveToExitLater(unit));
    PoolUnits.erase(PoolUnits.begin());
    return unit;
}

engine::Routine UnitPoolSpawner::MoveToExitLater(engine::Ref<UnitBase> unit) {
    co_await engine::Frames{5};
    // The unit may have been destroyed during the wait.
    if (UnitBase* u = unit.get()) u->MoveToExit();
}

void UnitPoolSpawner::CollectUnit(UnitBase* uB) {
    if (!uB) return;
    uB->transform()->SetParent(transform(), true);
    uB->gameObject()->SetActive(false);
    PoolUnits.emplace_back(uB);
}

} // namespace game

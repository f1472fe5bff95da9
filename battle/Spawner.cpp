/*
 * Releases copies of a template object at the spawner's position, either on request through
 * SpawnUnit or in a timed chain. Switching spawning on runs AutoSpawnStep, which releases a batch
 * and starts WaitAndSpawn, which calls AutoSpawnStep again after the delay. The chain ends at the
 * cap, on an inactive spawner, or when StopAutoSpawn drops the pending wait. A template must be
 * set first, since without one nothing is released.
 */
#include "battle/Spawner.h"

#include "battle/Base.h"
#include "battle/Path.h"
#include "engine/object/World.h"

namespace game {

void Spawner::SetIsSpawning(bool value) {
    _isSpawning = value;
    if (value) AutoSpawnStep();
    else StopAutoSpawn();
}

void Spawner::StopAutoSpawn() {
    if (_autoSpan.running()) StopRoutine(_autoSpan);
}

void Spawner::Die_Uninit() {
    _isSpawning = false;
    StopAutoSpawn();
}

void Spawner::Init(const SpawnerStats& stats, engine::GameObject* obj) {
    _mySpawnStyle = stats.MySpawnStyle;
    _spawnDelay = stats.SpawnDelay;
    _maxSpawnUnits = stats.MaxSpawnUnits;
    unitToSpawn = obj;
    timeSinceLastSpawn = 0;
}

void Spawner::AutoSpawnStep() {
    // Tested before a batch, on the count so far: with PAIR and a cap of 4, counts 0 and 2 release
    // and 4 ends the chain.
    if (alreadySpawnUnits >= _maxSpawnUnits) return;
    SpawnUnit(path.get());
    StopAutoSpawn();
    if (isActiveAndEnabled()) _autoSpan = StartRoutine(WaitAndSpawn());
}

engine::Routine Spawner::WaitAndSpawn() {
    co_await engine::Seconds{_spawnDelay};
    AutoSpawnStep();
}

bool Spawner::FindUnitsMap() {
    if (!UnitsMap) UnitsMap = engine::GameObject::Find("UnitsMap");
    return unitToSpawn && UnitsMap;
}

std::vector<IBaseControl*> Spawner::SpawnUnit(Path* p) {
    path = p;
    std::vector<IBaseControl*> out;
    if (!FindUnitsMap()) return out;
    int count = 0;
    switch (_mySpawnStyle) {
    case UnitSpawnStyle::FIVE: count = 5; break;
    case UnitSpawnStyle::PAIR: count = 2; break;
    case UnitSpawnStyle::DEFAULT: count = 1; break;
    }
    alreadySpawnUnits += count;
    std::vector<engine::Ref<Base>> made;
    for (int i = 0; i < count; ++i)
        if (auto* b = dynamic_cast<Base*>(SpawnUnitWithoutEvent(transform()->position()))) made.emplace_back(b);
    // Events go out only once the whole batch exists. A handler may destroy a sibling, so each Ref
    // is looked up again.
    for (const auto& b : made) {
        if (Base* base = b.get()) {
            out.push_back(base);
            SpawnEvent.Raise(base);
        }
    }
    return out;
}

IBaseControl* Spawner::SpawnUnitWithoutEvent(engine::Vector3) {
    if (!FindUnitsMap()) return nullptr;
    engine::GameObject* go = engine::Instantiate(*unitToSpawn, &UnitsMap->transform());
    go->transform().SetPosition(transform()->position());
    go->transform().SetLocalRotation(engine::Quaternion::identity());
    go->SetActive(true);
    Base* base = go->GetComponent<Base>();
    if (!base) return nullptr;
    base->SpawnItselfStart(side, transform()->position(), path.get());
    if (ITarget* t = base->myTarget()) t->SetEnabledToAttack(false);
    // The released object becomes attackable when its spawn ends.
    base->AddSpawnEndEvent({this, &Spawner::OnReleasedSpawnEnd});
    return base;
}

void Spawner::OnReleasedSpawnEnd(IBaseControl* unit) {
    auto* base = dynamic_cast<Base*>(unit);
    if (!base) return;
    // Answers one spawn end only; a later spawn of the same unit does not come back here.
    base->RemoveSpawnEndEvent({this, &Spawner::OnReleasedSpawnEnd});
    if (ITarget* t = base->myTarget()) t->SetEnabledToAttack(true);
}

} // namespace game

/*
 * Keeps a spawner's settings next to its running state: the switch, the count of released units,
 * the last path and the handle of the pending wait. Init sets the delay, batch style, cap and
 * template; SetIsSpawning and SpawnUnit then act on them and report released units through
 * SpawnEvent.
 */
#pragma once
// A battle object's spawner part: releases objects from a template at its own
// position, one, two or five at a time, every SpawnDelay seconds, up to a total.
#include <vector>

#include "battle/ISpawner.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/util/Event.h"

namespace game {

class Spawner : public engine::Component, public ISpawner {
public:
    // --- ISpawner
    engine::GameObject* UnitToSpawn() const override { return unitToSpawn.get(); }
    int Side() const override { return side; }
    // The switch as last set, not whether a wait is pending: it stays true after the cap has ended
    // the chain.
    bool IsSpawning() const override { return _isSpawning; }
    void SetIsSpawning(bool value) override;
    int MaxSpawnUnits() const override { return _maxSpawnUnits; }
    UnitSpawnStyle MySpawnStyle() const override { return _mySpawnStyle; }
    float SpawnDelay() const override { return _spawnDelay; }
    void AddSpawnEvent(SpawnHandler h) override { SpawnEvent.Add(std::move(h)); }
    void RemoveSpawnEvent(const SpawnHandler& h) override { SpawnEvent.Remove(h); }
    float TimeSinceLastSpawn() const override { return timeSinceLastSpawn; }
    void Die_Uninit() override;
    void Init(const SpawnerStats& stats, engine::GameObject* obj) override;
    void SetSide(int s) override { side = s; }
    std::vector<IBaseControl*> SpawnUnit(Path* path) override;
    // The position is not used: objects appear at the spawner.
    IBaseControl* SpawnUnitWithoutEvent(engine::Vector3 position) override;
    void StopAutoSpawn();

    // Grows by the batch size, 1, 2 or 5, before the copies are made, so it also counts a copy
    // that has no Base.
    int AlreadySpawnUnits() const { return alreadySpawnUnits; }

    engine::Ref<engine::GameObject> unitToSpawn;
    // Parent of the released objects; looked up by name when empty and then kept.
    engine::Ref<engine::GameObject> UnitsMap;
    int side = 0;

    template <class V> void Fields(V& v) {
        v("unitToSpawn", unitToSpawn);
        v("_maxSpawnUnits", _maxSpawnUnits);
        v("_mySpawnStyle", _mySpawnStyle);
        v("_spawnDelay", _spawnDelay);
        v("UnitsMap", UnitsMap);
        v("Side", side);
    }

private:
    void AutoSpawnStep();
    engine::Routine WaitAndSpawn();
    bool FindUnitsMap();
    void OnReleasedSpawnEnd(IBaseControl* unit);

    int _maxSpawnUnits = 0;
    bool _isSpawning = false;
    UnitSpawnStyle _mySpawnStyle = UnitSpawnStyle::DEFAULT;
    float _spawnDelay = 0;
    float timeSinceLastSpawn = 0;
    engine::Event<IBaseControl*> SpawnEvent;
    // Path given to the latest SpawnUnit call; the timed batches pass it on again.
    engine::Ref<Path> path;
    int alreadySpawnUnits = 0;
    engine::RoutineHandle _autoSpan;
};

} // namespace game

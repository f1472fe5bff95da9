/*
 * Interface that joins the settings handed over by Init and the SetIsSpawning switch with two ways
 * to release units: one takes a path and can return several, the other takes a position and
 * returns one.
 */
#pragma once
// The unit-producing part of a battle object: releases further battle objects
// from a template at its own position.
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/StatRecords.h"
#include "engine/util/Delegate.h"
#include "engine/util/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class IBaseControl;
class Path;

class ISpawner {
public:
    using SpawnHandler = engine::Delegate<void(IBaseControl* unit)>;

    virtual ~ISpawner() = default;

    virtual engine::GameObject* UnitToSpawn() const = 0;
    virtual int Side() const = 0;
    virtual bool IsSpawning() const = 0;
    virtual void SetIsSpawning(bool value) = 0;
    virtual int MaxSpawnUnits() const = 0;
    virtual UnitSpawnStyle MySpawnStyle() const = 0;
    virtual float SpawnDelay() const = 0;
    // The handler takes one unit per call, although SpawnUnit can return several at once.
    virtual void AddSpawnEvent(SpawnHandler h) = 0;
    virtual void RemoveSpawnEvent(const SpawnHandler& h) = 0;
    virtual float TimeSinceLastSpawn() const = 0;
    virtual void Die_Uninit() = 0;
    virtual void Init(const SpawnerStats& stats, engine::GameObject* obj) = 0;
    virtual void SetSide(int side) = 0;
    virtual std::vector<IBaseControl*> SpawnUnit(Path* path) = 0;
    virtual IBaseControl* SpawnUnitWithoutEvent(engine::Vector3 position) = 0;
};

} // namespace game

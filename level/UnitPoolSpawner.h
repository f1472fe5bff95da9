#pragma once
// The battle's unit pool: every enemy unit is taken out here and handed back
// when it has finished dying or leaving. Units are never destroyed in a battle.
#include <vector>

#include "battle/Path.h"
#include "battle/UnitBase.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

class UnitStats;

class UnitPoolSpawner : public engine::Component {
public:
    static engine::Ref<UnitPoolSpawner> Link;

    engine::Ref<UnitBase> DefaultUnit;
    std::vector<engine::Ref<UnitBase>> PoolUnits;
    engine::Ref<engine::GameObject> UnitsMap;
    int Side = 0;
    float distanceToScatter = 1;
    engine::Vector3 forwardDirection;

    // At the pool's own position: not exit-bound, not attackable at spawn end, not scattered.
    UnitBase* SpawnUnit(const UnitStats& unitStats, Path* path, float delay, float hpFactor);
    UnitBase* SpawnUnitInPosition(const UnitStats& unitStats, Path* path, float delay, engine::Vector3 position,
                                  bool exitMove, float hpFactor, bool autoActivation, bool needScatter);
    void CollectUnit(UnitBase* uB);
    Path* RememberedPath() const { return path.get(); }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("DefaultUnit", DefaultUnit);
        v("PoolUnits", PoolUnits);
        v("UnitsMap", UnitsMap);
        v("Side", Side);
        v("forwardDirection", forwardDirection);
    }

private:
    engine::Routine MoveToExitLater(engine::Ref<UnitBase> unit);

    engine::Ref<Path> path;
};

} // namespace game

#pragma once
// The result watcher on the exit zone: counts the enemy units alive, takes the
// soul from every carrier that reaches the exit and lets units heading out
// leave, tells the wave driver when no unit is left, and decides the battle:
// a defeat once the souls carried out reach the soul count, a victory when the
// last wave has been sent and no unit is left.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "level/Watcher.h"

namespace game {

class IBaseInfo;
class UnitBase;

class EnemyWatcher : public engine::Component {
public:
    engine::Ref<Watcher> watcher;
    // Souls carried out through the exit.
    int SoulCollect = 0;
    int MaxSoul = 10;
    // Units that have finished spawning and have not yet finished dying or leaving.
    int unitsSpawnCoun = 0;
    // The last wave of the list has been sent completely.
    bool waveComplite = false;
    bool gameEnd = false;

    // Bus handlers.
    void SetMaxSoul(int value) { MaxSoul = value; }
    void AddExtraSoul() { MaxSoul += 1; }
    void NewWaveComplite(int number, bool last);
    void UnitSpawnEnd(IBaseInfo* info);
    void UnitDieStart(UnitBase* unit);

    // The exit zone's report.
    void UnitsUpdated(Watcher* zone);
    // Only runs the result check.
    void UpdateSouls() { CheckGameResult(); }
    void CheckGameResult();

    void Awake() override;
    // A unit that turns for the exit while inside the zone (a fresh unit at the start point picking
    // up a dropped soul) enters nothing, so the zone is looked over at every fixed step.
    void FixedUpdate() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("watcher", watcher);
        v("SoulCollect", SoulCollect);
    }

private:
    // Takes the souls of the carriers among `units` and lets those heading for the exit leave. A copy:
    // a unit leaving dies, and its death changes the zone's list.
    void LetOut(std::vector<engine::Ref<IBaseControl>> units);

    bool subscribed_ = false;
};

} // namespace game

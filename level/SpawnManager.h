#pragma once
// The campaign wave driver, one per battle scene: plays the level's waves in
// order. Before each wave it waits, then announces the wave, composes its units
// into one spawn order spread evenly over passes, takes them out of the unit
// pool one by one, waits for the wave to be killed and moves on. It also tells
// the battle screen when the next wave may be sent early, and accepts that send.
// The endless driver derives from it and overrides every virtual operation.
#include <vector>

#include "battle/Path.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UISprite.h"

namespace game {

class Element;
class UnitPoolSpawner;
class UnitStats;

class SpawnManager : public engine::Component {
public:
    // One wave of a level.
    struct SpawnWaveItem {
        float TimeBetweenSpawnUnit = 1; // game seconds after each unit taken out
        float TimeBeforeTheWave = 5;    // game seconds before the wave starts
        float TimeToKillWave = 5;       // game seconds after the last unit before the driver moves on
        // No wait before the wave: it starts when the player sends it.
        bool WaitClick = false;
        std::vector<UnitStats*> SpawnItems;
        std::vector<int> SpawnCount; // entry i: how many of SpawnItems[i]

        template <class V> void Fields(V& v) {
            v("TimeBetweenSpawnUnit", TimeBetweenSpawnUnit);
            v("TimeBeforeTheWave", TimeBeforeTheWave);
            v("TimeToKillWave", TimeToKillWave);
            v("WaitClick", WaitClick);
            v("SpawnItems", SpawnItems);
            v("SpawnCount", SpawnCount);
        }
    };

    std::vector<SpawnWaveItem> WaveList;
    engine::Ref<UnitPoolSpawner> PoolSpawner;
    engine::Ref<Path> path;
    // The pre-wave bar, shown while a wave waits, and its fill.
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::UISprite> proggressSprite;
    // Early sends are accepted while a wave runs, and the button stays available after the last wave.
    bool repeatWave = false;
    // The endless driver's element per level.
    std::vector<Element*> types;
    // Position in WaveList of the current or next wave.
    int waveIndex = 0;
    // An early start was requested; set in the scene, the first wave starts without its wait.
    bool FastStartWave = false;
    // The endless level; no effect in campaign levels.
    int dopIndex = 0;
    engine::RoutineHandle cr;

    // Creation: publishes the scene points the units and views look up, and listens to the bus.
    void Awake() override;
    // "wave_is_clear": the wave was killed; the next one may be sent.
    virtual void WaveIsClear();
    void OnDestroy() override;
    // "game_start": the wave count, the button, the first wave's routine.
    virtual void GameStart();
    // Whether the next-wave button is available; every write is announced.
    virtual bool Enable() const { return _enable; }
    virtual void SetEnable(bool value);
    // The routine of the wave at waveIndex.
    virtual engine::Routine StartSpawnWave();

    // Stops the running wave routine (units it took out stay) and starts a new one.
    void StartSpawn();
    // "next_wave_send_by_user": start the wave at waveIndex now.
    void FastOnClick();

    // Level editing.
    void AddNew();
    void Remove(int index);

    // The wave's units in spawn order: every kind spread evenly over the passes of the largest count.
    // False, with nothing composed, when SpawnCount is shorter than SpawnItems.
    static bool ComposeWave(const SpawnWaveItem& wave, std::vector<UnitStats*>& order);
    int WaveCount() const { return static_cast<int>(WaveList.size()); }

    template <class V> void Fields(V& v) {
        v("WaveList", WaveList);
        v("PoolSpawner", PoolSpawner);
        v("path", path);
        v("progressBar", progressBar);
        v("proggressSprite", proggressSprite);
        v("repeatWave", repeatWave);
        v("types", types);
        v("FastStartWave", FastStartWave);
    }

protected:
    // The hard mode's health factor of the selected mission, else 1.
    static float HealthFactor();
    void ShowProgressBar(bool show);

    bool _enable = true;

private:
    bool subscribed_ = false;
};

} // namespace game

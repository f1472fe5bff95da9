#pragma once
// The endless wave driver: cycles the scene's wave list for ever while a level
// counter grows by one per wave. The list gives the unit kinds, counts and
// timings; health, shield, element and kill energy come from the level by fixed
// formulas, and a wave cleared in time pays the rest of its level's energy as a
// bonus. A new battle resumes from the last multiple of five of the stored best level.
#include <memory>

#include "level/SpawnManager.h"

namespace game {

class Element;

class InfinitySpawnManager : public SpawnManager {
public:
    // The best endless level the menus keep.
    static constexpr const char* StoredLevelKey = "INFINIT_LEVEL_new";

    static constexpr float minKfDiff = 0.15f;
    static constexpr float stepKDiff = 0.09f;

    // full(L) of the last unit spawned.
    float fullEnergy = 0;
    double damage = 0;
    double hp = 0;
    float MaxHp = 0;
    // Kill energy of every unit of the current level, and the bonus of a wave cleared in time.
    float unitEnergy = 0;
    float energyPerwave = 0;
    Element* element = nullptr;
    // Scene data: the health the formulas give, times this. They are sized for towers some hundred
    // times stronger than this game's, so the endless level scales them down; 1 keeps them as they are.
    float healthScale = 1;

    void Awake() override;
    void WaveIsClear() override;
    void OnDestroy() override;
    void GameStart() override;
    bool Enable() const override { return _enable; }
    // Announced with the level of the current or next wave.
    void SetEnable(bool value) override;
    engine::Routine StartSpawnWave() override;

    // "hide_loading_view": resume from the stored best level.
    void Loading();
    void LoadingLevelWave(int level);
    void AddEnergy();

    // The level formulas.
    static int GetGoldAtLevel(int level);
    static double GetAllGoldAtLevel(int level);
    static double GetDamagePerLevel(int level);
    static float GetKoffUnitSpeed(float speed);
    static float GetKoffDifficult(int level);
    static double GetStartHp(int count, float kSpeed, double damage);
    static double GetFinallHp(int level, double hp);

    // The scratch record the last unit was taken out with.
    const UnitStats* stat() const { return stat_.get(); }

    template <class V> void Fields(V& v) {
        SpawnManager::Fields(v);
        v("healthScale", healthScale);
    }

private:
    // The level the availability event names: after the list's last item it is the next wave's,
    // which the wrap has not yet counted.
    int NextWaveLevel() const { return waveIndex >= WaveCount() ? dopIndex + 1 : dopIndex; }
    // The current level's element; false, logged, when the scene gives none.
    bool PickElement(int level);
    // Health of one unit of `kind` in a wave of n at `level` (before the element's shield split).
    static double LevelHp(const UnitStats& kind, int n, int level);
    // The scratch record for `kind`: replaced only when the kind switches between splitting and not.
    void PrepareStat(const UnitStats& kind);

    std::unique_ptr<UnitStats> stat_;
    bool loadingSubscribed_ = false;
};

} // namespace game

#pragma once
// Offline model of a battle for balancing levels: plays one wave of a level
// against a planned tower layout in fixed time steps and searches for the
// health factor at which the layout only just fails to kill it.
//
// It works on recordings of the level (path positions: progress along the
// route at the recording unit's speed): per build spot and basis the range
// intervals (entered, left, ...), the map positions (path position -> ground
// point) and the end of the route.
//
// The emulation keeps its own copy of every recording it is given, so that
// nothing it does (placement in particular) changes the caller's data.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Math.h"
#include "level/SpawnManager.h"

namespace game {

class Basis;

class BattleEmulation {
public:
    using SpotTimes = std::map<std::string, std::vector<float>>; // basis name -> (entered, left) pairs
    using RangeTimes = std::vector<SpotTimes>;                   // indexed by build spot
    using MapPositions = std::vector<std::pair<float, engine::Vector2>>;

    enum class WaveSpeciality { Default = 0, LaserResist = 1, RocketDisabler = 2, Paladin = 3, OnKill = 4 };

    // How the difficulty search ended; the value 30 alone cannot tell these apart.
    enum class SearchStatus {
        Converged,            // the last pass left between 0 and 1 % of the health alive
        KilledAtEveryFactor,  // every pass killed the whole wave: the layout is far too strong
        NeverBelowOnePercent, // every pass left more than 1 %: the layout is far too weak
        NotConverged,         // the passes went both ways without reaching the window
        NoUnits,              // the wave has no units
    };
    static const char* StatusName(SearchStatus status);

    struct EmulationResult {
        float difficulty = 0;
        SearchStatus status = SearchStatus::Converged;
        int passes = 0;
    };

    struct TowerLevelingStats {
        float DPSPerCost = 0;
        float AOE = 0;
        std::string name;
        TowerLevelingStats Clone() const { return *this; }
    };

    class TowerEmulator {
    public:
        int Position = 0;
        BattleEmulation* emulator = nullptr;
        TowerLevelingStats towerLevelingStats;
        std::vector<float> Range;
        float DPS = 0;
        float AOE = 0;
        float UpgradeDamage = 0;
        float DamageDone = 0;

        // Total length of the complete (entered, left) pairs; recounted on every read.
        float TimeInside();
        void Upgrade(float energy) { DPS += towerLevelingStats.DPSPerCost * energy; }
        TowerEmulator Clone() const { return *this; }

    private:
        float _timeInside = 0;
    };

    struct UnitEmulator {
        float HP = 0;
        float universalTimePos = 0;
        BattleEmulation* emulator = nullptr;
        engine::Vector2 RealPos() const;
    };

    static constexpr float PositionError = 0.2f;
    static constexpr float MaxDifficulty = 30;
    static constexpr int MaxPasses = 30;

    std::vector<TowerEmulator> towers;
    float AoeEffectivnessCoefficeint = 0;

    BattleEmulation() = default;
    // Copies the level, the planned towers (bound to this emulation), the area weight and the route end.
    explicit BattleEmulation(const BattleEmulation& emulator);
    // The copy above carried over to another set of recordings: each tower's range becomes its
    // spot's list for its basis in `allTimes`, or empty when there is none.
    BattleEmulation(const BattleEmulation& emulator, const RangeTimes& allTimes, float endTime,
                    const MapPositions& mapedPositions);
    BattleEmulation& operator=(const BattleEmulation&) = delete;

    void InitLevel(const RangeTimes& allTimes, float endTime, const MapPositions& mapedPositions);
    // Builds the wave's units; false, with an error logged and no units, when the wave cannot be
    // modelled (no kinds, counts shorter than kinds, a first kind that does not move).
    bool InitWave(const SpawnManager::SpawnWaveItem* waveItem, const SpawnManager::SpawnWaveItem* waveItem2);
    // Plays the wave in steps of `precision` seconds and searches for the difficulty.
    [[nodiscard]] EmulationResult RunEmulation(float precision);
    void DoIteration(float time, float speed);
    void DebugPositions();
    engine::Vector2 GetMapedPosition(float t) const;
    static bool IsFarAway(engine::Vector2 p);

    // Tower economics, estimates, placement and upgrades (BattleEmulationPlanning.cpp).
    // Rates every basis; a basis with short arrays or a repeated name is left out and reported.
    std::vector<std::string> InitTowerStats(const std::vector<Basis*>& bases);
    void InitDamages(const std::vector<std::string>& TowerNames, float Density, float waveTimeLength, float speed,
                     const RangeTimes& times, float importance);
    void AddDamages(const std::vector<std::string>& TowerNames, float Density, float waveTimeLength, float speed,
                    const RangeTimes& times, float importance);
    // Replaces `towers` with a layout for `Energy`; false, with the reason logged and no towers,
    // when fewer than three spots can take three different bases.
    bool PlaceTowers(int Energy, const std::vector<std::string>& TowerNames);
    // Spreads `Energy` over the towers by their upgrade scores; false when there are fewer than three.
    bool UpgradeTowers(int Energy, float Density, float timeLength, float speed);

    struct TopEntry {
        int spot = 0;
        std::string name;
        float value = 0;
    };
    void FormTopTowersArray(std::vector<TopEntry>& top, const std::vector<std::string>& names,
                            const std::vector<int>& used) const;
    int FindBestTowerPlacement(const std::string& name, const std::vector<int>& used) const;

    // Read access for tools and tests.
    float EndTime() const { return EndTime_; }
    const RangeTimes& AllTimes() const { return AllTimes_; }
    const MapPositions& MapedPositions() const { return MapedPositions_; }
    const std::map<std::string, TowerLevelingStats>& TStats() const { return TStats_; }
    std::map<std::string, TowerLevelingStats>& TStats() { return TStats_; }
    const std::vector<std::map<std::string, float>>& Damages() const { return Damages_; }
    const std::vector<UnitEmulator>& MyUnits() const { return MyUnits_; }
    std::vector<UnitEmulator>& MyUnits() { return MyUnits_; }
    float Speed() const { return Speed_; }
    float TimeBetweenUnits() const { return TimeBetweenUnits_; }
    float WaveLength() const { return WaveLength_; }
    float TimeToKillWave() const { return TimeToKillWave_; }
    float OriginalHp() const { return OriginalHp_; }
    WaveSpeciality waveSpeciality() const { return waveSpeciality_; }

    // The damage factor of a basis against a wave kind.
    static float DamageFactor(WaveSpeciality kind, const std::string& basisName);
    // Total length of the complete (entered, left) pairs of a list.
    static float PairsLength(const std::vector<float>& times);

private:
    void CopyFrom(const BattleEmulation& other);
    float LivingHp() const;
    bool AnyAlive() const;
    TowerEmulator MakeTower(int spot, const std::string& name, float energy) const;

    float EndTime_ = 0;
    RangeTimes AllTimes_;
    MapPositions MapedPositions_;
    std::map<std::string, TowerLevelingStats> TStats_;
    std::vector<std::map<std::string, float>> Damages_;
    std::vector<UnitEmulator> MyUnits_;
    const SpawnManager::SpawnWaveItem* waveItem = nullptr;
    const SpawnManager::SpawnWaveItem* waveItem2 = nullptr;
    float Speed_ = 0;
    float TimeBetweenUnits_ = 0;
    float WaveLength_ = 0;
    float TimeToKillWave_ = 0;
    float OriginalHp_ = 0;
    WaveSpeciality waveSpeciality_ = WaveSpeciality::Default;
};

} // namespace game

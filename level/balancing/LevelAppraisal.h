#pragma once
// The designer's run of the battle emulation over a whole level: rate the
// bases, estimate every spot from every wave, place the automatic layout for
// the start energy, then per wave emulate it and spread the energy its units
// bring over the towers before the next.
#include <functional>
#include <string>
#include <vector>

#include "level/SpawnManager.h"
#include "level/balancing/BattleEmulation.h"

namespace game {

class Basis;

// A tower put on a spot by hand, with the energy spent on it.
struct PlannedTower {
    int spot = 0;
    std::string name;
    float energy = 0;
};

struct LevelAppraisalInput {
    BattleEmulation::RangeTimes times;
    BattleEmulation::MapPositions positions;
    float endTime = 0;
    std::vector<SpawnManager::SpawnWaveItem> waves;
    std::vector<Basis*> bases;
    std::vector<std::string> towerNames; // empty: every rated basis
    int startEnergy = 0;
    float precision = 0.1f;
    float aoeCoefficient = 0;
    std::vector<PlannedTower> layout; // empty: the automatic placement for startEnergy
};

struct WaveAppraisal {
    int wave = 0; // 1-based
    BattleEmulation::EmulationResult result;
    int upgradeEnergy = 0; // spread over the towers after this wave
    std::vector<float> towerEnergy; // energy in each layout tower while this wave runs
};

struct LevelAppraisal {
    std::vector<std::string> problems; // non-empty: nothing was appraised
    std::vector<BattleEmulation::TowerEmulator> layout; // as placed, before any upgrade
    std::vector<WaveAppraisal> waves;
};

// The caller's figures for a wave, as the estimates and upgrades take them.
struct WaveFigures {
    float density = 0;     // units per path-position unit
    float timeLength = 0;  // seconds the wave takes to pass the start
    float speed = 0;
    int energy = 0;        // energy its units bring when killed
};
WaveFigures FiguresOf(const SpawnManager::SpawnWaveItem& wave);

// `progress` is called with (waves done, waves in all).
LevelAppraisal AppraiseLevel(const LevelAppraisalInput& input,
                             const std::function<void(int, int)>& progress = nullptr);

} // namespace game

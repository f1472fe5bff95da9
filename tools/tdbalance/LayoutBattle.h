#pragma once
// A real battle played headless with a layout fixed beforehand: towers of the
// given bases on the given spots, levelled up before each wave as far as the
// energy the emulation puts in them allows. The towers are paid for out of
// the battle's bank topped up for the purpose, so the game's own economy
// cannot change the layout. Counts, per wave, the souls taken from the core.
#include <string>
#include <vector>

#include "engine/util/Math.h"

namespace engine {
class Engine;
}

namespace tdbalance {

struct LayoutTower {
    engine::Vector3 spot; // where the spot stands: the battle's spot nearest to it
    std::string basis;
    std::vector<float> energyPerWave; // energy in the tower while wave i + 1 runs
};

struct WaveOutcome {
    int taken = 0; // souls taken from the core while the wave was the latest
    int lost = 0;  // carried out by the exit
};

struct LayoutBattleResult {
    bool finished = false;
    int stars = 0, soulsKept = 0, maxSouls = 0;
    float seconds = 0;       // game time the battle took
    int built = 0, levelUps = 0;
    std::vector<WaveOutcome> waves; // by wave number - 1
    std::vector<std::string> problems;
};

// Plays the battle scene that is active until its end is announced or `limitSeconds` pass.
LayoutBattleResult PlayLayout(engine::Engine& eng, const std::vector<LayoutTower>& layout, int waveCount,
                              float limitSeconds);

} // namespace tdbalance

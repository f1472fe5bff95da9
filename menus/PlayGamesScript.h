#pragma once
// The game-services component. So far: the stored-key names other subsystems
// read through it, the soul achievement's identifier, and the special
// build-spot check that the statistics call at the end of a battle.
#include <array>
#include <string>

#include "core/AllPlayerPreffKeys.h"

namespace game {

class PlayGamesScript {
public:
    // Stored-key name of the integer flag (1 = set) of a laser kill on a laser-resistant unit.
    static constexpr const char* KillBuyLaser = "kill_buy_laser";
    // Stored-key name of the integer flag (1 = set) of a rocket hit that leaves its target dead.
    static constexpr const char* KillBuyRocket = AllPlayerPreffKeys::KILL_BUY_ROCKET;
    // Stored key: the best endless level since the endless mode was last restarted.
    static constexpr const char* INFINITY_TAG = "INFINIT_LEVEL_new";
    // Missions whose build spots carry the damage bonus.
    static constexpr std::array<int, 10> missionWithSpesialDropArea = {71, 72, 73, 74, 75, 76, 77, 78, 79, 80};

    // The soul achievement's identifier, a build setting; it is also the stored-key name of the
    // soul flag. Empty when the build names none.
    static std::string SoulHack();

    // Marks "DontUseSpesialDropArea" once the mission just played is one with special build spots.
    static void CheckForUseDropArea();
};

} // namespace game

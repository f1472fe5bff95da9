#pragma once
// The game-services component. Only its stored-key names live here so far.

namespace game {

class PlayGamesScript {
public:
    // Stored-key name of the integer flag (1 = set) of a laser kill on a laser-resistant unit.
    static constexpr const char* KillBuyLaser = "kill_buy_laser";
};

} // namespace game

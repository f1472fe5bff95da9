#pragma once
// For test levels opened on their own, without the menu scene: stands in for
// the prototype store at the start (soul count, game start, start energy) and,
// when asked, for the mission manager's rating some seconds into the battle,
// so the battle screen and the result screen can be seen over a battle.
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"

namespace game {

class GameSceneButtonsTestLevel : public engine::Component {
public:
    int maxSoul = 10;
    int startEnergy = 120;
    // Game seconds until the rating; below 0, never.
    float resultAfter = -1;
    int stars = 3;
    int gold = 100;
    int crystals = 2;

    void Start() override;

    template <class V> void Fields(V& v) {
        v("maxSoul", maxSoul);
        v("startEnergy", startEnergy);
        v("resultAfter", resultAfter);
        v("stars", stars);
        v("gold", gold);
        v("crystals", crystals);
    }

private:
    engine::Routine RateAfter(float seconds);
};

} // namespace game

/*
 * Plays a fixed script of bus messages from Start, where the soul maximum goes out before the game
 * start and the start energy after it, and can send a ready-made rating later.
 */
#include "level/GameSceneButtonsTestLevel.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
}

void GameSceneButtonsTestLevel::Start() {
    Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, maxSoul, kQuiet);
    Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
    Messenger<int>::Broadcast(GameEvents::SetStartEnergy, startEnergy, kQuiet);
    // A delay of 0 still sends a rating.
    if (resultAfter >= 0) StartRoutine(RateAfter(resultAfter));
}

engine::Routine GameSceneButtonsTestLevel::RateAfter(float seconds) {
    co_await engine::Seconds{seconds};
    Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, stars, gold, crystals, kQuiet);
}

} // namespace game

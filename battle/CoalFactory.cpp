/*
 * Holds one side's coal: gifts from the message bus and income over time both pass through
 * SetCoal, which applies the cap and broadcasts changes of the whole part.
 */
#include "battle/CoalFactory.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"

namespace game {

CoalFactory::CoalFactory(int coal, float coalPerSecond, int maxCoal, int side) {
    Messenger<int, float>::AddListener(GameEvents::AddCoal, {this, &CoalFactory::AddCoal});
    Messenger<>::AddListener(GameEvents::GameStart, {this, &CoalFactory::OnGameStart});
    _side = side;
    _maxCoal = maxCoal;
    // _maxCoal and _side must be set by now, since SetCoal clamps to the one and broadcasts the
    // other.
    SetCoal(static_cast<float>(coal));
    _coalPerSecond = coalPerSecond;
}

CoalFactory::~CoalFactory() {
    Messenger<int, float>::RemoveListener(GameEvents::AddCoal, {this, &CoalFactory::AddCoal});
    Messenger<>::RemoveListener(GameEvents::GameStart, {this, &CoalFactory::OnGameStart});
}

void CoalFactory::SetCoal(float value) {
    const float old = _coal;
    _coal = std::min(value, static_cast<float>(_maxCoal));
    // Going from 4.8 to 5.1 is announced, going from 5.1 to 5.6 is not.
    if (std::floor(value) != std::floor(old) && _coal >= 0)
        Messenger<int, float>::Broadcast(GameEvents::CoalFactoryUpdated, _side, _coal,
                                         MessengerMode::DONT_REQUIRE_LISTENER);
}

void CoalFactory::AddCoal(int side, float amount) {
    if (side == _side) SetCoal(_coal + amount);
}

void CoalFactory::OnGameStart() {
    // Starts the income clock, so the time before the game start earns nothing.
    timeOfTheLastUpdate = engine::Time::time();
    Messenger<int, float>::Broadcast(GameEvents::CoalFactoryUpdated, _side, _coal, MessengerMode::DONT_REQUIRE_LISTENER);
}

void CoalFactory::UpdateValues() {
    const float now = engine::Time::time();
    // At 2 coal per second, an update 1.5 s after the last one adds 3.
    SetCoal(_coal + _coalPerSecond * (now - timeOfTheLastUpdate));
    timeOfTheLastUpdate = now;
}

} // namespace game

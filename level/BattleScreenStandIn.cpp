/*
 * Turns battle events into text on one label and then leads back to the menu. Awake subscribes
 * four handlers, and OnDestroy removes the same four. NumberOfWaves stores the total that
 * WaveStart prints later, so it has to arrive first or the counter ends in "/0". LevelComplete
 * shows the result and starts the delayed ReturnToMenu routine.
 */
#include "level/BattleScreenStandIn.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"

namespace game {

namespace {
std::string Text(const char* key) { return engine::Localization::Get(key); }
} // namespace

void BattleScreenStandIn::Awake() {
    // Sets a language only when none is chosen yet, so an earlier choice stands.
    if (engine::Localization::language().empty()) engine::Localization::SetLanguage("en");
    Messenger<int>::AddListener(GameEvents::NumberOfWaves, {this, &BattleScreenStandIn::NumberOfWaves});
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, {this, &BattleScreenStandIn::WaveStart});
    Messenger<float>::AddListener(GameEvents::AddNewWave, {this, &BattleScreenStandIn::AddNewWave});
    Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, {this, &BattleScreenStandIn::LevelComplete});
    subscribed_ = true;
}

void BattleScreenStandIn::OnDestroy() {
    if (!subscribed_) return;
    Messenger<int>::RemoveListener(GameEvents::NumberOfWaves, {this, &BattleScreenStandIn::NumberOfWaves});
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, {this, &BattleScreenStandIn::WaveStart});
    Messenger<float>::RemoveListener(GameEvents::AddNewWave, {this, &BattleScreenStandIn::AddNewWave});
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, {this, &BattleScreenStandIn::LevelComplete});
    subscribed_ = false;
}

void BattleScreenStandIn::Show(const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}

void BattleScreenStandIn::NumberOfWaves(int count) {
    waves_ = count;
    Show(Text("standin/wave") + " 0/" + std::to_string(waves_));
}

void BattleScreenStandIn::WaveStart(int number, bool) {
    Show(Text("standin/wave") + " " + std::to_string(number) + "/" + std::to_string(waves_));
}

void BattleScreenStandIn::AddNewWave(float) {}

void BattleScreenStandIn::LevelComplete(int stars, int gold, int crystals) {
    // Zero stars means defeat. A result of 2, 150, 5 gives the victory text in green, then 2/3
    // stars, +150 gold and +5 crystals; "[-]" ends the colour.
    std::string text = stars > 0 ? "[55ff55]" + Text("standin/victory") + "[-]" : "[ff5555]" + Text("standin/defeat") + "[-]";
    text += "   " + Text("standin/stars") + " " + std::to_string(stars) + "/3   " + Text("standin/gold") + " +" +
            std::to_string(gold) + "   " + Text("standin/crystals") + " +" + std::to_string(crystals);
    Show(text);
    // A repeated result while the countdown runs replaces the text but neither restarts the delay
    // nor loads the menu twice.
    if (!returning_.running()) returning_ = StartRoutine(ReturnToMenu(returnDelay));
}

engine::Routine BattleScreenStandIn::ReturnToMenu(float delay) {
    co_await engine::RealSeconds{delay};
    Messenger<>::Broadcast(GameEvents::ShowLoadingView, MessengerMode::DONT_REQUIRE_LISTENER);
    engine::SceneManager::Current().LoadScene(MainMenuScene);
}

} // namespace game

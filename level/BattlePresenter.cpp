#include "level/BattlePresenter.h"

#include <string>

#include "core/DataHolder.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void Deactivate(const char* name) {
    if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
}
} // namespace

void BattlePresenter::Start() {
    // The order is a rule of the battle: souls before the waves, tower cards before the first
    // wave, the waves before the start energy (which overwrites the first wave's payment), the
    // overlay last.
    if (DataHolder* store = DataHolder::Link.get()) {
        Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, store->MaxSoul, kQuiet);
        Messenger<const PrototypeList&>::Broadcast(GameEvents::PrototypeReady, store->prototypes, kQuiet);
        Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
        Messenger<int>::Broadcast(GameEvents::SetStartEnergy, store->StartEnergy, kQuiet);
        if (!subscribed_) {
            Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, {this, &BattlePresenter::ShowEndGameWindow});
            subscribed_ = true;
        }
    }
    PlayBackgroundSound();
    Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
}

void BattlePresenter::OnDestroy() {
    if (!subscribed_) return;
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, {this, &BattlePresenter::ShowEndGameWindow});
    subscribed_ = false;
}

void BattlePresenter::PlayBackgroundSound() {
    Messenger<std::string, bool, float>::Broadcast(GameEvents::PlayMusic, std::string(BackgroundMusic), true,
                                                   BackgroundMusicVolume, kQuiet);
}

void BattlePresenter::ShowEndGameWindow(int, int, int) {
    gameObject()->SetActive(false);
    Deactivate(AllElementsName);
    Deactivate(CombineMeshName);
}

} // namespace game

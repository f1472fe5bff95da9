/*
 * Reads and flips the stored switch through mySprite's two looks; both keys are written together,
 * but only the music key is read back.
 */
#include "menus/SoundController.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/storage/Settings.h"

namespace game {

void SoundController::Awake() {
    soundOn = engine::Settings::Current().GetInt(AudioManager::MUSICPREFS_ENABLE, 1) == 1;
    ShowState();
}

void SoundController::EnableMusic() {
    engine::Settings& settings = engine::Settings::Current();
    // A missing value counts as on, so the first press stores 0. The keys are set before
    // ConfigUpdate goes out, so its listeners read the new state.
    soundOn = settings.GetInt(AudioManager::MUSICPREFS_ENABLE, 1) != 1;
    settings.SetInt(AudioManager::MUSICPREFS_ENABLE, soundOn ? 1 : 0);
    settings.SetInt(AudioManager::SOUNDPREFS_ENABLE, soundOn ? 1 : 0);
    settings.Save();
    Messenger<>::Broadcast(GameEvents::ConfigUpdate, MessengerMode::DONT_REQUIRE_LISTENER);
    ShowState();
}

void SoundController::ShowState() {
    if (engine::UISprite* s = mySprite.get()) s->spriteName = soundOn ? "sound_on" : "sound_off";
}

} // namespace game

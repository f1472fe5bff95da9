#include "menus/LoadingMainMenuScene.h"

#include "core/FirebaseInit.h"
#include "engine/loop/Time.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"

namespace game {

void LoadingMainMenuScene::Start() {
    // The options choose the language later; the first screens speak the default one.
    if (engine::Localization::language().empty()) engine::Localization::SetLanguage("en");
    StartRoutine(LoadMenu());
}

engine::Routine LoadingMainMenuScene::LoadMenu() {
    const float start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - start < WaitSeconds) co_await engine::EndOfFrame{};
    FirebaseInit::LoadSceneStart(MainMenuScene);
    engine::SceneManager::Current().LoadSceneAsync(MainMenuScene);
}

} // namespace game

/*
 * Translates button clicks into bus messages and widget changes, and bus messages about waves and
 * the result into captions, visibility and the result window. Speed, pause and menu are toggles:
 * each handler reads its flag, acts on the old state and flips the flag last. LevelComplete, set
 * when the rating arrives, locks the speed and pause buttons from then on. Restart and main menu
 * close the menu through the same toggle before they ask for a scene, so they rely on it being
 * open.
 */
#include "level/GameSceneButtons.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "core/DeveloperTools.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/text/TextRules.h"
#include "engine/ui/UILocalize.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "level/EndGamePresenter.h"

namespace game {

namespace {
// Lets a message go out with no one subscribed, so a scene may lack some of the receivers.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// UTF-8 aware: a byte-wise upper case leaves "ä" and Cyrillic in lower case.
std::string Title(const char* key) { return engine::ToUpper(engine::UILocalize::Text(key)); }

// Carries 0 for a stop, 1 or 2 from the speed toggle, and negative infinity on resume. That last
// value names no speed, so choosing the one to return to is left to the receiver.
void TimeScale(float value) { Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, value, kQuiet); }
} // namespace

void GameSceneButtons::Awake() {
    // A second Awake must not register the same handlers again.
    if (!subscribed_) {
        Messenger<bool, int>::AddListener(GameEvents::ForceWaveAvalebleStateChange,
                                          {this, &GameSceneButtons::ForceAvalebleStateChange});
        Messenger<bool, int, int>::AddListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                               {this, &GameSceneButtons::ForceAvalebleStateChangeR});
        Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, {this, &GameSceneButtons::ShowEndGameWindow});
        Messenger<int>::AddListener(GameEvents::NumberOfWaves, {this, &GameSceneButtons::SetNumbersOfWave});
        subscribed_ = true;
    }
    if (engine::UILabel* label = nextWaveLabel.get())
        label->text = Title("GameScene/gs_next") + "\n" + Title("GameScene/gs_wave");
}

// Mirrors Awake pair by pair: the listeners hold this object's pointer, so one left behind would
// be called on a destroyed component.
void GameSceneButtons::OnDestroy() {
    if (!subscribed_) return;
    Messenger<bool, int>::RemoveListener(GameEvents::ForceWaveAvalebleStateChange,
                                         {this, &GameSceneButtons::ForceAvalebleStateChange});
    Messenger<bool, int, int>::RemoveListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                              {this, &GameSceneButtons::ForceAvalebleStateChangeR});
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, {this, &GameSceneButtons::ShowEndGameWindow});
    Messenger<int>::RemoveListener(GameEvents::NumberOfWaves, {this, &GameSceneButtons::SetNumbersOfWave});
    subscribed_ = false;
}

// Shows either the next-wave button (state true) or the wave counter (state false). The level
// counts from 0, the caption from 1.
void GameSceneButtons::ForceAvalebleStateChange(bool state, int level) {
    const int n = level + 1;
    if (engine::UILabel* label = waveLevelLabel.get()) {
        // The cap keeps the counter within the total: with 10 waves, level 10 gives n = 11 but
        // shows 10/10. With a total of 0, level 6 shows just 7.
        std::string count = wavesCount <= 0 ? std::to_string(n)
                                            : std::to_string(std::min(wavesCount, n)) + "/" + std::to_string(wavesCount);
        label->text = Title("GameScene/gs_wave") + "\n" + count;
        label->gameObject()->SetActive(!state);
    }
    if (engine::GameObject* button = forceButton.get()) button->SetActive(state);
}

void GameSceneButtons::ForceAvalebleStateChangeR(bool state, int, int dopLevels) {
    ForceAvalebleStateChange(state, dopLevels);
}

// The flag goes up first, so pause and speed clicks are refused from here on. The window gets its
// figures before time is stopped and appears after; without a window the battle still freezes.
void GameSceneButtons::ShowEndGameWindow(int starsCount, int gold, int crystal) {
    LevelComplete = true;
    stars = starsCount;
    EndGamePresenter* window = EndGameView.get();
    if (window) window->Init(starsCount, gold, crystal);
    TimeScale(0);
    if (window) window->Show();
}

void GameSceneButtons::ForceButtonClick() { Messenger<>::Broadcast(GameEvents::NextWaveSendByUser, kQuiet); }

void GameSceneButtons::PauseButtonClick() {
    // Once rated the battle stays paused behind the result screen.
    if (LevelComplete) return;
    if (isPause) {
        TimeScale(-std::numeric_limits<float>::infinity());
        if (engine::UISprite* s = pauseButtonSprite.get()) s->color = engine::Color::white();
    } else {
        TimeScale(0);
        if (engine::UISprite* s = pauseButtonSprite.get()) s->color = ActiveColor();
        // Started at the pause rather than at the resume: its wait cannot advance while game time
        // stands still.
        StartRoutine(ReloadMovementAfterResume());
    }
    isPause = !isPause;
}

engine::Routine GameSceneButtons::ReloadMovementAfterResume() {
    // Game time: it runs out 0.1 s after the game is resumed.
    co_await engine::Seconds{0.1f};
    Messenger<>::Broadcast(GameEvents::ReloadMovement, kQuiet);
}

void GameSceneButtons::FastButtonClick() {
    // A speed of 1 or 2 sent now would set a paused or finished battle moving again.
    if (isPause || LevelComplete) return;
    if (isSpeedUp) {
        if (engine::UISprite* s = speedButtonSprite.get()) s->color = engine::Color::white();
        TimeScale(1);
    } else {
        if (engine::UISprite* s = speedButtonSprite.get()) s->color = ActiveColor();
        TimeScale(2);
    }
    isSpeedUp = !isSpeedUp;
}

void GameSceneButtons::ShowMenuButtonClick() {
    engine::UIWidget* menu = menuWidget.get();
    // A fade still running would finish over the new one (a hide completing after a quick re-show).
    if (menuFade_.IsActive()) menuFade_.Kill();
    // The callbacks outlive this call, so they hold a Ref and test it each time instead of keeping
    // the raw pointer.
    engine::Ref<engine::UIWidget> menuRef(menu);
    if (isMenuShown) {
        if (engine::UISprite* s = showMenuSprite.get()) {
            s->color = engine::Color::white();
            s->spriteName = MenuDownSprite;
        }
        if (menu) {
            menu->SetAlpha(1);
            // Unscaled, because the menu must also fade while the battle is paused at time scale
            // 0.
            menuFade_ = engine::Tweening::To<float>([menuRef] { return menuRef ? menuRef->alpha() : 0.0f; },
                                                    [menuRef](const float& a) {
                                                        if (menuRef) menuRef->SetAlpha(a);
                                                    },
                                                    0.0f, timeToAnimate)
                            .SetUnscaled()
                            .SetLink(*menu)
                            .OnComplete([menuRef] {
                                // Switched off only when the fade is done; doing it earlier would
                                // hide the menu at once.
                                if (menuRef) menuRef->gameObject()->SetActive(false);
                            });
        }
    } else {
        if (menu) {
            // Made transparent before it is activated, so it cannot flash at full opacity ahead of
            // the fade.
            menu->SetAlpha(0);
            menu->gameObject()->SetActive(true);
            menuFade_ = engine::Tweening::To<float>([menuRef] { return menuRef ? menuRef->alpha() : 0.0f; },
                                                    [menuRef](const float& a) {
                                                        if (menuRef) menuRef->SetAlpha(a);
                                                    },
                                                    1.0f, timeToAnimate)
                            .SetUnscaled()
                            .SetLink(*menu);
        }
        if (engine::UISprite* s = showMenuSprite.get()) {
            s->color = ActiveColor();
            s->spriteName = MenuUpSprite;
        }
    }
    isMenuShown = !isMenuShown;
}

void GameSceneButtons::RestartButtonClick() {
    Messenger<>::Broadcast(GameEvents::ShowLoadingView, kQuiet);
    ShowMenuButtonClick();
    engine::SceneManager& scenes = engine::SceneManager::Current();
    const std::string scene = scenes.activeSceneName();
    FirebaseInit::LoadSceneStart(scene);
    // Reports how the battle stood: before a rating that is false with 0 stars, afterwards true
    // with the stars stored by ShowEndGameWindow.
    FirebaseInit::LevelRestart(LevelComplete, stars);
    scenes.LoadSceneAsync(scene);
}

void GameSceneButtons::MainMenuButtonClick() {
    Messenger<>::Broadcast(GameEvents::ShowLoadingView, kQuiet);
    ShowMenuButtonClick();
    // Leaving after the result is not an abandoned level.
    if (!LevelComplete) FirebaseInit::LevelAbandoned();
    FirebaseInit::LoadSceneStart(MainMenuScene);
    engine::SceneManager::Current().LoadSceneAsync(MainMenuScene);
}

void GameSceneButtons::WinAction() {
    if (!DeveloperTools::Enabled()) {
        engine::Log::Warning("GameSceneButtons: the win action is a developer tool; nothing sent");
        return;
    }
    Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, MaxSoul, Soul, kQuiet);
}

} // namespace game

#pragma once
// The battle screen's controls: game speed and pause, the side menu with
// restart and main menu, the wave counter that turns into the next-wave button
// whenever the player may send the next wave early, and the opening of the
// result screen once the battle has been rated.
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

class EndGamePresenter;

class GameSceneButtons : public engine::Component {
public:
    static constexpr const char* MainMenuScene = "MainMenuScene";
    static constexpr const char* MenuDownSprite = "gs_down_button";
    static constexpr const char* MenuUpSprite = "gs_up_button";
    // The look of a toggle that is on.
    static engine::Color ActiveColor() { return engine::Color(0.2f, 1.0f, 0.718f, 1.0f); }

    engine::Ref<engine::UISprite> speedButtonSprite;
    engine::Ref<engine::UISprite> pauseButtonSprite;
    engine::Ref<engine::UISprite> showMenuSprite;
    engine::Ref<engine::UIWidget> menuWidget;
    engine::Ref<engine::GameObject> forceButton;
    engine::Ref<engine::UILabel> waveLevelLabel;
    engine::Ref<engine::UILabel> nextWaveLabel;
    // The result screen.
    engine::Ref<EndGamePresenter> EndGameView;
    // What the developer's win action reports.
    int MaxSoul = 10;
    int Soul = 10;

    bool isSpeedUp = false;
    bool isPause = false;
    bool isMenuShown = false;
    static constexpr float timeToAnimate = 0.3f;
    int wavesCount = 0; // 0 in the endless mode
    bool LevelComplete = false;
    int stars = 0;

    // Bus handlers.
    void ForceAvalebleStateChange(bool state, int level);
    void ForceAvalebleStateChangeR(bool state, int level, int dopLevels);
    void ShowEndGameWindow(int stars, int gold, int crystal);
    void SetNumbersOfWave(int count) { wavesCount = count; }

    // Buttons.
    void ForceButtonClick();
    void PauseButtonClick();
    void FastButtonClick();
    void ShowMenuButtonClick();
    void RestartButtonClick();
    void MainMenuButtonClick();
    // Developer tools only: reports a won battle with every soul kept.
    void WinAction();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("speedButtonSprite", speedButtonSprite);
        v("pauseButtonSprite", pauseButtonSprite);
        v("showMenuSprite", showMenuSprite);
        v("menuWidget", menuWidget);
        v("forceButton", forceButton);
        v("waveLevelLabel", waveLevelLabel);
        v("nextWaveLabel", nextWaveLabel);
        v("EndGameView", EndGameView);
        v("MaxSoul", MaxSoul);
        v("Soul", Soul);
    }

private:
    engine::Routine ReloadMovementAfterResume();
    bool subscribed_ = false;
    engine::Tween menuFade_;
};

} // namespace game

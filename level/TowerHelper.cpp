/*
 * Shows a hint panel on one of two bus events and holds the game at speed 0 until a click is
 * accepted. Show saves the current speed, broadcasts the pause and starts WaitMinTime, which sets
 * isStart; from then on Click passes to Hide, which restores the saved speed unless the level is
 * complete.
 */
#include "level/TowerHelper.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"

namespace game {

void TowerHelper::Awake() {
    if (!subscribed_) {
        if (showOnStart) Messenger<>::AddListener(GameEvents::HideLoadingView, {this, &TowerHelper::Show});
        else Messenger<int, bool>::AddListener(GameEvents::WaveStart, {this, &TowerHelper::OnNewWaveStart});
        Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, {this, &TowerHelper::OnLevelComplete});
        subscribed_ = true;
    }
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void TowerHelper::OnDestroy() {
    if (!subscribed_) return;
    // The same flag chose the listener in Awake, so showOnStart must not change in between.
    if (showOnStart) Messenger<>::RemoveListener(GameEvents::HideLoadingView, {this, &TowerHelper::Show});
    else Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, {this, &TowerHelper::OnNewWaveStart});
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, {this, &TowerHelper::OnLevelComplete});
    subscribed_ = false;
}

void TowerHelper::OnNewWaveStart(int waveNum, bool) {
    if (waveNum == waveToShow) StartRoutine(ShowAfter(delayBeforeShowInSec));
}

engine::Routine TowerHelper::ShowAfter(float seconds) {
    co_await engine::Seconds{seconds};
    Show();
}

void TowerHelper::OnLevelComplete(int, int, int) { levelComplete_ = true; }

void TowerHelper::Show() {
    // Each showing remembers the speed it interrupts; a paused game leaves the last one.
    const float current = engine::Time::timeScale();
    // A speed of 1.5 is stored; a showing at speed 0 keeps the stored value, since restoring 0
    // would leave the game stopped.
    if (current > 0) timeScale = current;
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    shown_ = true;
    // Requires a listener: the game-speed service of the battle scene.
    Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, 0.0f);
    // The deadline is in real time because game time stands still during the pause: shown at 10 s
    // with a minimum of 2, it ends at 12 s.
    StartRoutine(WaitMinTime(engine::Time::realtimeSinceStartup() + minTimeToShow));
}

engine::Routine TowerHelper::WaitMinTime(float until) {
    while (engine::Time::realtimeSinceStartup() < until) co_await engine::NextFrame{};
    isStart = true;
}

void TowerHelper::Click() {
    // An early click is dropped, not remembered.
    if (isStart) Hide();
}

void TowerHelper::Hide() {
    // Behind the result screen the battle stays paused.
    if (!levelComplete_) Messenger<float>::Broadcast(GameEvents::TimeScaleUpdate, timeScale);
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    shown_ = false;
}

} // namespace game

#pragma once
// A battle hint: one panel shown at the battle's start or a set time after a
// chosen wave starts. It pauses the game while it is up and closes on a click,
// but not before a minimum time in real seconds has passed.
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class TowerHelper : public engine::Component {
public:
    bool showOnStart = true;
    // The wave number as "new_wave_start" carries it (the first wave is 1).
    int waveToShow = 1;
    // Game seconds between that wave's start and the hint.
    float delayBeforeShowInSec = 0;
    engine::Ref<engine::GameObject> panel;
    // Real seconds before a click can close the hint.
    float minTimeToShow = 2;
    bool isStart = false;
    // The speed restored when the hint closes.
    float timeScale = 1;

    void OnNewWaveStart(int waveNum, bool isFinal);
    void Show();
    void Hide();
    // The panel's click.
    void Click();
    // The battle has been rated: from now on closing a hint leaves the game paused.
    void OnLevelComplete(int stars, int gold, int crystals);
    bool Shown() const { return shown_; }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("showOnStart", showOnStart);
        v("waveToShow", waveToShow);
        v("delayBeforeShowInSec", delayBeforeShowInSec);
        v("panel", panel);
        v("minTimeToShow", minTimeToShow);
    }

private:
    engine::Routine ShowAfter(float seconds);
    engine::Routine WaitMinTime(float until);
    bool subscribed_ = false;
    bool levelComplete_ = false;
    bool shown_ = false;
};

} // namespace game

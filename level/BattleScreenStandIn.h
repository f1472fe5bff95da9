#pragma once
// Stands in for the battle screen and its result screen until they exist: it
// hears the wave bar's "AddNewWave" (which the wave driver requires), shows
// the wave counter, and when the battle is rated shows the result and
// returns to the menu after a short pause of real time. The result screen
// replaces it in the battle template.
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"

namespace game {

class BattleScreenStandIn : public engine::Component {
public:
    static constexpr const char* MainMenuScene = "MainMenuScene";

    engine::Ref<engine::UILabel> label;
    // Real seconds the result stays on screen before the menu is loaded.
    float returnDelay = 3.0f;

    void NumberOfWaves(int count);
    void WaveStart(int number, bool last);
    void AddNewWave(float totalHealth);
    void LevelComplete(int stars, int gold, int crystals);

    bool Returning() const { return returning_.running(); }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("label", label);
        v("returnDelay", returnDelay);
    }

private:
    engine::Routine ReturnToMenu(float delay);
    void Show(const std::string& text);

    int waves_ = 0;
    engine::RoutineHandle returning_;
    bool subscribed_ = false;
};

} // namespace game

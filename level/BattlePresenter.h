#pragma once
// The conductor of a battle's start: on the scene's first frame it hands the
// mission's start data and the player's prototypes to the scene, starts the
// waves, sets the energy, starts the music and lifts the loading overlay. When
// the level's result is known it switches the level's scenery off, so that only
// the result screen stays in view.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class Prototype;

// The argument of "prototype_ready": the store's own list, in slot order.
using PrototypeList = std::vector<engine::Ref<Prototype>>;

class BattlePresenter : public engine::Component {
public:
    static constexpr const char* BackgroundMusic = "ph2-biomorphs";
    static constexpr float BackgroundMusicVolume = 0.1f;
    static constexpr const char* AllElementsName = "AllElements";
    static constexpr const char* CombineMeshName = "CombineMesh";

    // Handler of "level_complite"; the rating it carries is not needed here.
    void ShowEndGameWindow(int stars, int gold, int crystals);
    void PlayBackgroundSound();

    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V&) {}

private:
    bool subscribed_ = false;
};

} // namespace game

#pragma once
// The pay door: the player closes a passage for a set time in exchange for
// energy. Each closing costs more than the one before, from a price table whose
// last price repeats, and the door's button is hidden while the path check says
// closing would cut the way from the start to the core and on to the exit.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "level/PathBlockerDropArea.h"

namespace game {

class PathBlocker : public engine::Component {
public:
    std::vector<int> costPerLift;
    float timeToBlock = 0;
    engine::Ref<engine::GameObject> door;
    engine::Ref<engine::GameObject> obstacle;
    engine::Ref<PathBlockerDropArea> dropArea;
    // The button group, shown while the door may be closed.
    engine::Ref<engine::GameObject> sprites;
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::SpriteRenderer> energyIcon;
    engine::Ref<engine::GameObject> timeBar;
    engine::Ref<engine::TextMesh> timeText;
    engine::Ref<engine::SpriteRenderer> sprite;
    static constexpr float timeToAnimate = 0.5f;
    int currentLift = 0;
    // Open and at rest.
    bool tweenComplite = true;
    engine::RoutineHandle upCorotine;
    // The path check allows closing now.
    bool showSprites = true;

    void Start() override;
    void OnDestroy() override;

    // The price of the next closing.
    [[nodiscard]] int GetCost() const;
    void OnEnergyUpdate(float energy);
    void OnBlockBlocker(bool block);
    // The button's tap.
    void OnButtonClick();

    template <class V> void Fields(V& v) {
        v("costPerLift", costPerLift);
        v("timeToBlock", timeToBlock);
        v("door", door);
        v("obstacle", obstacle);
        v("dropArea", dropArea);
        v("sprites", sprites);
        v("text", text);
        v("energyIcon", energyIcon);
        v("timeBar", timeBar);
        v("timeText", timeText);
        v("sprite", sprite);
    }

private:
    engine::Routine BlockCorotine();
    void Reopened();
    void ShowPrice();
    void SetNodeBusy(bool busy);

    bool listening_ = false;
    bool blockerSubscribed_ = false;
};

} // namespace game

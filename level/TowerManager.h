#pragma once
// The tower panel's controller: a tap on a built tower selects it and shows
// the panel; the panel's buttons level the tower up or sell it. A tap on a
// free spot, a tap beside every object, a sale and the panel's first frame hide it. The fades run in real
// time; a new showing cancels a fade-out still running, so a quick tap on
// another tower is not lost to the earlier hide.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIWidget.h"
#include "engine/util/Math.h"

namespace game {

class DropArea;
class TowerBase;
class TowerManagerView;

class TowerManager : public engine::Component {
public:
    engine::Ref<TowerManagerView> view;
    // The selected tower, or none.
    engine::Ref<TowerBase> saveTower;
    // The panel's own widget; its alpha fades the panel.
    engine::Ref<engine::UIWidget> myWidget;
    float timeToAnimate = 0.3f;
    // Game seconds between a sale and the freeing of the tower's spot.
    float sellTime = 45.0f;
    // Game seconds between refreshes of the shown values.
    float delta = 1.0f;
    float tempTime = 0.0f;

    // Bus handlers.
    void TowerClick(TowerBase* tower);
    void DropAreaClick(DropArea* area);
    void EnergyUpdated(float energy);
    // The panel covers part of the map: a tap on nothing closes it, so what lies under it can be reached.
    void TappedNothing(engine::Vector2 screen);

    void Show();
    void Hide();
    // The panel's buttons.
    void LevelUpClick();
    void SellClick();

    void Awake() override;
    // Takes the widget and hides the panel.
    void Start() override;
    // Refreshes the shown values once a game second while a tower is selected.
    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("view", view); }

private:
    engine::Tween Fade(float alpha);

    // Every fade-out still running; a showing cancels them all.
    std::vector<engine::Tween> hides_;
    bool subscribed_ = false;
};

} // namespace game

#pragma once
// The first battle's hints: where to tap to build, what to defend, where the
// monsters come from and where the energy shows. The build-spot hint goes at
// the first tap on a spot, the build hint follows the build panel until the
// first tower stands; the other three stay for the battle.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "level/TowerCreatorView.h"
#include "menus/TutorialPresenter.h"

namespace engine {
class GameObject;
}

namespace game {

class DropArea;

class FirstGameTutorial : public engine::Component {
public:
    static constexpr int FontSize = 20;

    engine::Ref<engine::GameObject> DropAreaTooltip;
    engine::Ref<engine::GameObject> CoreTooltip;
    engine::Ref<engine::GameObject> EntranceTooltip;
    engine::Ref<engine::GameObject> EnergyTooltip;
    engine::Ref<engine::GameObject> BuildTowerToolTip;
    engine::Ref<TowerCreatorView> TowerView;

    TutorialPresenter::HideOperation dropZoneHide;
    TutorialPresenter::HideOperation towerBuildTooltipHide;

    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("DropAreaTooltip", DropAreaTooltip);
        v("CoreTooltip", CoreTooltip);
        v("EntranceTooltip", EntranceTooltip);
        v("EnergyTooltip", EnergyTooltip);
        v("BuildTowerToolTip", BuildTowerToolTip);
        v("TowerView", TowerView);
    }

private:
    TutorialPresenter::HideOperation Bubble(engine::UIPivot pivot, engine::GameObject* at, const char* key);
    void DropAreaClick(DropArea* area);
    void TowerViewShown(bool shown);
    void BuildTowerOnPath();
    void StopDropAreaClicks();
    void StopBuildListeners();

    bool listensDropArea_ = false;
    bool listensBuild_ = false;
    engine::Ref<TowerCreatorView> viewHeard_;
};

} // namespace game

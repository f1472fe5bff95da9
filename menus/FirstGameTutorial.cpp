/*
 * Walks a new player through a battle with tooltips. Start shows them and subscribes to the events
 * that end the first steps: a drop area click closes the drop zone hint, the tower view opening
 * and closing toggles the build hint, and building on the path ends that hint for good. Each
 * listener is dropped once its step is done, and OnDestroy drops the rest.
 */
#include "menus/FirstGameTutorial.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "level/DropArea.h"
#include "level/TowerCreatorView.h"

namespace game {

// Returns the operation that closes the tooltip, or null when there is no presenter to show it.
TutorialPresenter::HideOperation FirstGameTutorial::Bubble(engine::UIPivot pivot, engine::GameObject* at,
                                                           const char* key) {
    TutorialPresenter* presenter = TutorialPresenter::Link.get();
    if (!presenter) return nullptr;
    return presenter->ShowTooltip(pivot, at, engine::Localization::Get(key), FontSize, false,
                                  engine::Camera::kUILayer);
}

void FirstGameTutorial::Start() {
    dropZoneHide = Bubble(engine::UIPivot::Left, DropAreaTooltip.get(), "tooltip/first_battle_drop_zone");
    if (TowerCreatorView* view = TowerView.get()) {
        view->ShowEvent.Add({this, &FirstGameTutorial::TowerViewShown});
        // Kept so that the handler is later removed from the same view, whatever TowerView refers
        // to by then.
        viewHeard_ = view;
    }
    Messenger<DropArea*>::AddListener(GameEvents::CLICK_DROP_AREA, {this, &FirstGameTutorial::DropAreaClick});
    listensDropArea_ = true;
    Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &FirstGameTutorial::BuildTowerOnPath});
    listensBuild_ = true;
    // These stay for the whole battle: they end with the scene's UI.
    Bubble(engine::UIPivot::Bottom, CoreTooltip.get(), "tooltip/first_battle_core");
    Bubble(engine::UIPivot::Right, EntranceTooltip.get(), "tooltip/first_battle_entrance");
    Bubble(engine::UIPivot::TopLeft, EnergyTooltip.get(), "tooltip/first_battle_energy");
}

void FirstGameTutorial::OnDestroy() {
    StopDropAreaClicks();
    StopBuildListeners();
}

void FirstGameTutorial::StopDropAreaClicks() {
    if (!listensDropArea_) return;
    // Cleared so that OnDestroy, after a click has already unsubscribed, does not remove the
    // listener twice.
    listensDropArea_ = false;
    Messenger<DropArea*>::RemoveListener(GameEvents::CLICK_DROP_AREA, {this, &FirstGameTutorial::DropAreaClick});
}

void FirstGameTutorial::StopBuildListeners() {
    if (TowerCreatorView* view = viewHeard_.get()) view->ShowEvent.Remove({this, &FirstGameTutorial::TowerViewShown});
    viewHeard_.Reset();
    if (!listensBuild_) return;
    listensBuild_ = false;
    Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, {this, &FirstGameTutorial::BuildTowerOnPath});
}

void FirstGameTutorial::DropAreaClick(DropArea* area) {
    // The builder's own default spot is not what the hint asks for.
    if (!area || area->IsDefaultDropZone) return;
    RunHide(dropZoneHide);
    StopDropAreaClicks();
}

void FirstGameTutorial::TowerViewShown(bool shown) {
    // Closes any earlier hint first; overwriting its operation would leave a tooltip that nothing
    // here could close.
    RunHide(towerBuildTooltipHide);
    if (shown) towerBuildTooltipHide = Bubble(engine::UIPivot::BottomRight, BuildTowerToolTip.get(), "tooltip/first_battle_build");
}

void FirstGameTutorial::BuildTowerOnPath() {
    RunHide(towerBuildTooltipHide);
    // With the view's listener gone too, opening the tower view again no longer brings the hint
    // back.
    StopBuildListeners();
}

} // namespace game

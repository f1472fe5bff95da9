/*
 * Keeps the soul count and passes its changes to the view. Messenger events raise or reset the
 * count, while the watcher's update hands a soul to listed units that carry none and are not
 * leaving, or sends them to the exit when the count is zero. Handlers added in Awake are removed
 * in OnDestroy, guarded by subscribed_.
 */
#include "level/CorePresenter.h"

#include <vector>

#include "battle/UnitBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"

namespace game {

void CorePresenter::Awake() {
    if (!watcher) watcher = GetComponent<Watcher>();
    Messenger<>::AddListener(GameEvents::SoulDie, {this, &CorePresenter::AddSoul});
    Messenger<>::AddListener(GameEvents::ADD_EXTRA_SOUL, {this, &CorePresenter::AddExtraSoul});
    Messenger<int>::AddListener(GameEvents::SET_MAX_SOUL, {this, &CorePresenter::Init});
    if (watcher) watcher->AddUnitsUpdated({this, &CorePresenter::UnitsUpdated});
    subscribed_ = true;
}

void CorePresenter::OnDestroy() {
    if (!subscribed_) return;
    Messenger<>::RemoveListener(GameEvents::SoulDie, {this, &CorePresenter::AddSoul});
    Messenger<>::RemoveListener(GameEvents::ADD_EXTRA_SOUL, {this, &CorePresenter::AddExtraSoul});
    Messenger<int>::RemoveListener(GameEvents::SET_MAX_SOUL, {this, &CorePresenter::Init});
    if (watcher) watcher->RemoveUnitsUpdated({this, &CorePresenter::UnitsUpdated});
    subscribed_ = false;
}

void CorePresenter::Init(int max) {
    _soul = MaxSoul = max;
    if (view) view->UpdateSoul(max);
}

void CorePresenter::AddSoul() {
    _soul += 1;
    if (view) view->UpdateSoul(_soul);
}

void CorePresenter::AddExtraSoul() {
    // The maximum rises along with the count: 10 of 10 becomes 11 of 11, where AddSoul alone would
    // leave the maximum at 10.
    MaxSoul += 1;
    AddSoul();
}

void CorePresenter::UnitsUpdated(Watcher* zone) {
    if (!zone) return;
    // A copy, so the loop stays valid if a unit's change of state alters the zone's own list.
    const std::vector<engine::Ref<IBaseControl>> listed = zone->units;
    for (const engine::Ref<IBaseControl>& entry : listed) {
        auto* unit = dynamic_cast<UnitBase*>(entry.get());
        if (!unit || unit->IsExitMove() || unit->HaveSoul()) continue;
        if (_soul > 0) TakeSoulByUnit(unit);
        else unit->SetIsExitMove(true);
    }
}

void CorePresenter::TakeSoulByUnit(UnitBase* unit) {
    if (!view) return;
    // The object leaves the rings before the count drops. With 5 souls, 4 objects remain and
    // UpdateSoul(4) trims nothing; updating first would destroy one object and then take another.
    SoulAI* free = view->GetFreeSoul();
    if (!free) return;
    _soul -= 1;
    // The number shows the souls at the core, not the objects left in the rings (40 at most).
    view->UpdateSoul(_soul);
    free->TakeSoul(unit);
}

} // namespace game

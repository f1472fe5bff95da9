#include "level/TowerClick.h"

#include "battle/TowerBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"

namespace game {

void TowerClick::Awake() { baseControl = GetComponent<TowerBase>(); }

void TowerClick::OnClick() {
    // Removal is deferred to the end of the frame; a sold tower must not be selected before that.
    if (IsPendingDestroy()) return;
    Messenger<TowerBase*>::Broadcast(GameEvents::TowerClick, baseControl.get(), MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game

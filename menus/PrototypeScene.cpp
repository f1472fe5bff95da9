/*
 * Shows the prototype rows and keeps them in step with the prototype store. Awake subscribes to
 * the save message, and from then until OnDestroy a saved slot redraws its own row through
 * UpdatePrototypeEvent, while Show redraws the whole list. The open and close buttons don't touch
 * visibility here; they broadcast a panel switch.
 */
#include "menus/PrototypeScene.h"

#include "core/DataHolder.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/text/Localization.h"

namespace game {

void PrototypeScene::Awake() {
    Messenger<int>::AddListener(GameEvents::SavePrototype, {this, &PrototypeScene::UpdatePrototypeEvent});
    subscribed_ = true;
    Hide();
    // Set after the first Hide, so that the start-up hide isn't reported as a return to the main
    // menu.
    created_ = true;
}

void PrototypeScene::OnDestroy() {
    if (!subscribed_) return;
    Messenger<int>::RemoveListener(GameEvents::SavePrototype, {this, &PrototypeScene::UpdatePrototypeEvent});
    subscribed_ = false;
}

void PrototypeScene::Show() {
    gameObject()->SetActive(true);
    FirebaseInit::SetScreen("PrototypesScreen");
    if (title1) title1->text = engine::Localization::Get("basis/prototype_panal_title_1");
    if (title2) title2->text = engine::Localization::Get("basis/prototype_panal_title_2");
    DataHolder* store = DataHolder::Link.get();
    for (size_t i = 0; i < prototyps.size(); ++i)
        if (PrototypeItemView* row = prototyps[i].get()) row->Init(this, static_cast<int>(i), store ? store->GetPrototype(static_cast<int>(i)) : nullptr);
}

void PrototypeScene::Hide() {
    // Tested before deactivating, so hiding a panel that is already hidden reports nothing.
    if (gameObject()->activeSelf() && created_) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

void PrototypeScene::UpdatePrototypeEvent(int index) {
    DataHolder* store = DataHolder::Link.get();
    // An index without a row is dropped: with 5 rows, index 5 does nothing.
    if (index < 0 || static_cast<size_t>(index) >= prototyps.size() || !prototyps[index]) return;
    prototyps[index]->Init(this, index, store ? store->GetPrototype(index) : nullptr);
}

void PrototypeScene::OpenClick() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::PROTOTYPE, MessengerMode::DONT_REQUIRE_LISTENER);
}

void PrototypeScene::CloseButtonClick() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::MISSION, MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game

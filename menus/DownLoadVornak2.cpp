/*
 * Controls a menu button whose reward is recorded in the settings. Awake reads the store id, Start
 * decides from the saved flag whether to show the button, and TakeReward pays out, saves the flag
 * and hides the button.
 */
#include "menus/DownLoadVornak2.h"

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/object/GameObject.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "menus/DownloadVornak2Window.h"
#include "menus/MoreGameItem.h"

namespace game {

void DownLoadVornak2::Awake() {
    // Read here because Start already uses the id; without services it stays empty.
    if (engine::Services* s = engine::Services::CurrentOrNull()) id = s->buildSettings().GetString("links/siblingGameStoreId");
}

bool DownLoadVornak2::IsAppInstalled(const std::string& bundleID) { return MoreGameItem::IsAppInstalled(bundleID); }

void DownLoadVornak2::Start() {
    engine::GameObject* button = vornak2Button.get();
    if (button) button->SetActive(false);
    const int taken = engine::Settings::Current().GetInt(save_key, 0);
    engine::Log::Info("sibling game installed: ", IsAppInstalled(id) ? "true" : "false", ", ", save_key, " = ", taken);
    // Only the saved flag decides: 0, the default, shows the button and 1 leaves it hidden. The
    // installed state is just logged.
    if (button && taken != 1) button->SetActive(true);
}

void DownLoadVornak2::CheckInstall() {
    if (DownloadVornak2Window* w = window.get()) w->Show();
}

void DownLoadVornak2::TakeReward(int gold, int crystal) {
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, crystal, ResourceOrigin::Earned,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    // A gift, not a purchase.
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, gold, ResourceOrigin::Earned,
                                              MessengerMode::DONT_REQUIRE_LISTENER);
    // Crystals come first here, the reverse of this method's own parameters.
    FirebaseInit::EarnCurrency(crystal, gold, "RewardForGamesOrigin");
    engine::Settings& store = engine::Settings::Current();
    store.SetInt(save_key, 1);
    store.Save();
    if (engine::GameObject* b = vornak2Button.get()) b->SetActive(false);
}

} // namespace game

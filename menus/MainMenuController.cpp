#include "menus/MainMenuController.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/InventoryHolder.h"
#include "engine/text/Localization.h"
#include "menus/GiftByLevelView.h"
#include "menus/MissionManager.h"

namespace game {

PANEL_TYPE MainMenuController::CurrentPanel = PANEL_TYPE::MISSION;

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void HidePanel(const engine::Ref<PanelView>& panel) {
    if (PanelView* p = panel.get()) p->Hide();
}
} // namespace

void MainMenuController::Awake() {
    Messenger<PANEL_TYPE>::AddListener(GameEvents::SWITCH_PANEL, {this, &MainMenuController::ShowNewPanel});
    subscribed_ = true;
}

void MainMenuController::OnDestroy() {
    if (!subscribed_) return;
    Messenger<PANEL_TYPE>::RemoveListener(GameEvents::SWITCH_PANEL, {this, &MainMenuController::ShowNewPanel});
    subscribed_ = false;
}

void MainMenuController::Start() {
    // The options choose the language later; until then the menu speaks the default one.
    if (engine::Localization::language().empty()) engine::Localization::SetLanguage("en");
    Messenger<>::Broadcast(GameEvents::CallStartData, kQuiet);
    Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
    // When missions were completed since the last gifts, or an update message is due, the gift
    // queue opens first and the map when it ends.
    const int completed = MissionManager::Link ? MissionManager::Link->GetCountMissionComplite() : 0;
    const int handed = InventoryHolder::GetLastOpenedLevel();
    GiftByLevelView* queue = gifts.get();
    if (queue && (completed != handed || queue->checkUpdate())) {
        queue->Init(handed, completed);
        queue->Show();
    } else {
        ShowNewPanel(PANEL_TYPE::MISSION);
    }
    Messenger<std::string, bool, float>::Broadcast(GameEvents::PlayMusic, std::string(MenuMusic), true, MenuMusicVolume,
                                                   kQuiet);
}

void MainMenuController::ShowNewPanel(PANEL_TYPE type) {
    if (type == PANEL_TYPE::LAST_ACTIV_WINDOW) {
        if (!lastActivPanel.empty()) lastActivPanel.pop_back();
        if (!lastActivPanel.empty()) type = lastActivPanel.back();
    }
    switch (type) {
    case PANEL_TYPE::MISSION:
        HidePanel(prototypePanel);
        HidePanel(moduleShop);
        lastActivPanel.clear();
        break;
    case PANEL_TYPE::PROTOTYPE:
        HidePanel(missionPanel);
        HidePanel(moduleShop);
        lastActivPanel.clear();
        break;
    case PANEL_TYPE::UPGRADE:
        HidePanel(moduleShop);
        lastActivPanel.clear();
        break;
    case PANEL_TYPE::MODULE_SHOP:
    case PANEL_TYPE::LAST_ACTIV_WINDOW: break;
    }
    CurrentPanel = type;
    if (std::find(lastActivPanel.begin(), lastActivPanel.end(), type) == lastActivPanel.end())
        lastActivPanel.push_back(type);
    // The configure screen is a panel of its own, opened by the prototype list: showing the
    // map here would switch the map's buttons on under it.
    if (type == PANEL_TYPE::UPGRADE) {
        activPanel.Reset();
        return;
    }
    activPanel = type == PANEL_TYPE::PROTOTYPE     ? prototypePanel
                 : type == PANEL_TYPE::MODULE_SHOP ? moduleShop
                                                   : missionPanel;
    if (PanelView* p = activPanel.get()) p->Show();
}

} // namespace game

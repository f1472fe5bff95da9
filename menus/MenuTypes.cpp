#include "menus/MenuTypes.h"

#include "engine/content/Register.h"
#include "engine/ui/UIAction.h"
#include "menus/ConfirmWindow.h"
#include "menus/LoadingMainMenuScene.h"
#include "menus/LoadingPanelView.h"
#include "menus/MainMenuController.h"
#include "menus/MissionListPanel.h"
#include "menus/MissionManager.h"
#include "menus/NewsElement.h"

namespace game {

void RegisterMenuTypes() {
    using engine::RegisterComponent;

    RegisterComponent<MissionManager>("MissionManager");
    RegisterComponent<LoadingMainMenuScene>("LoadingMainMenuScene");
    RegisterComponent<MainMenuController>("MainMenuController");
    RegisterComponent<LoadingPanelView>("LoadingPanelView");
    RegisterComponent<ConfirmWindow>("ConfirmWindow");
    engine::UIActions::Register<ConfirmWindow>("ConfirmClick", &ConfirmWindow::ConfirmClick);
    engine::UIActions::Register<ConfirmWindow>("CloseClick", &ConfirmWindow::CloseClick);
    RegisterComponent<MissionListPanel>("MissionListPanel");
    RegisterComponent<NewsElement>("NewsElement");
}

} // namespace game

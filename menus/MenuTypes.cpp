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
#include "menus/ComingSoonScript.h"
#include "menus/OptionsWindow.h"
#include "menus/PlayGamesScript.h"
#include "menus/SimpleButton.h"
#include "menus/SkillConfigure.h"
#include "menus/SoundController.h"
#include "menus/StatusPanelView.h"
#include "menus/VoteScript.h"
#include "menus/DownLoadVornak2.h"
#include "menus/DownloadVornak2Window.h"
#include "menus/EncyclopediaListItem.h"
#include "menus/EncyclopediaPanel.h"
#include "menus/FirstGameTutorial.h"
#include "menus/MenuTutorial.h"
#include "menus/MoreGameItem.h"
#include "menus/MyTooltip.h"
#include "menus/TutorialPresenter.h"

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

    using engine::UIActions;
    RegisterComponent<PlayGamesScript>("PlayGamesScript");
    UIActions::Register<PlayGamesScript>("AchievementsClick", &PlayGamesScript::AchievementsClick);
    UIActions::Register<PlayGamesScript>("LeaderboardClick", &PlayGamesScript::LeaderboardClick);
    RegisterComponent<SkillConfigure>("SkillConfigure");
    UIActions::Register<SkillConfigure>("Show", &SkillConfigure::Show);
    UIActions::Register<SkillConfigure>("DDClick", &SkillConfigure::DDClick);
    UIActions::Register<SkillConfigure>("StunClick", &SkillConfigure::StunClick);
    UIActions::Register<SkillConfigure>("EnergyClick", &SkillConfigure::EnergyClick);
    UIActions::Register<SkillConfigure>("UpgradeButtonClick", &SkillConfigure::UpgradeButtonClick);
    UIActions::Register<SkillConfigure>("UseClick", &SkillConfigure::UseClick);
    UIActions::Register<SkillConfigure>("HideWithoutSaving", &SkillConfigure::HideWithoutSaving);
    RegisterComponent<StatusPanelView>("StatusPanelView");
    UIActions::Register<StatusPanelView>("ShowGoldDescription", &StatusPanelView::ShowGoldDescription);
    UIActions::Register<StatusPanelView>("ShowCrystalDescription", &StatusPanelView::ShowCrystalDescription);
    RegisterComponent<SimpleButton>("SimpleButton");
    RegisterComponent<OptionsWindow>("OptionsWindow");
    UIActions::Register<OptionsWindow>("Show", &OptionsWindow::Show);
    UIActions::Register<OptionsWindow>("Hide", &OptionsWindow::Hide);
    UIActions::Register<OptionsWindow>("SelectLanguagePublic", &OptionsWindow::SelectLanguagePublic);
    UIActions::Register<OptionsWindow>("OnHighGraphicsClick", &OptionsWindow::OnHighGraphicsClick);
    UIActions::Register<OptionsWindow>("OnMediumGraphicsClick", &OptionsWindow::OnMediumGraphicsClick);
    UIActions::Register<OptionsWindow>("OnLowGraphicsClick", &OptionsWindow::OnLowGraphicsClick);
    UIActions::Register<OptionsWindow>("PolicyClick", &OptionsWindow::PolicyClick);
    UIActions::Register<OptionsWindow>("PrivacyClick", &OptionsWindow::PrivacyClick);
    RegisterComponent<SoundController>("SoundController");
    UIActions::Register<SoundController>("Click", &SoundController::Click);
    RegisterComponent<VoteScript>("VoteScript");
    UIActions::Register<VoteScript>("Show", &VoteScript::Show);
    UIActions::Register<VoteScript>("StarClick", &VoteScript::StarClick);
    UIActions::Register<VoteScript>("Vote", &VoteScript::Vote);
    UIActions::Register<VoteScript>("Later", &VoteScript::Later);
    UIActions::Register<VoteScript>("Close", &VoteScript::Close);
    RegisterComponent<ComingSoonScript>("ComingSoonScript");
    UIActions::Register<ComingSoonScript>("Show", &ComingSoonScript::Show);
    UIActions::Register<ComingSoonScript>("Hide", &ComingSoonScript::Hide);
    RegisterComponent<TutorialPresenter>("TutorialPresenter");
    RegisterComponent<MyTooltip>("MyTooltip");
    RegisterComponent<MenuTutorial>("MenuTutorial");
    RegisterComponent<FirstGameTutorial>("FirstGameTutorial");
    RegisterComponent<EncyclopediaPanel>("EncyclopediaPanel");
    UIActions::Register<EncyclopediaPanel>("Show", &EncyclopediaPanel::Show);
    UIActions::Register<EncyclopediaPanel>("Hide", &EncyclopediaPanel::Hide);
    RegisterComponent<EncyclopediaListItem>("EncyclopediaListItem");
    UIActions::Register<EncyclopediaListItem>("OnClick", &EncyclopediaListItem::OnClick);
    RegisterComponent<MoreGameItem>("MoreGameItem");
    RegisterComponent<DownloadVornak2Window>("DownloadVornak2Window");
    UIActions::Register<DownloadVornak2Window>("Show", &DownloadVornak2Window::Show);
    UIActions::Register<DownloadVornak2Window>("LeftClick", &DownloadVornak2Window::LeftClick);
    UIActions::Register<DownloadVornak2Window>("RightClick", &DownloadVornak2Window::RightClick);
    UIActions::Register<DownloadVornak2Window>("CloseButton", &DownloadVornak2Window::CloseButton);
    UIActions::Register<DownloadVornak2Window>("DownloadButtonClick", &DownloadVornak2Window::DownloadButtonClick);
    UIActions::Register<DownloadVornak2Window>("TakeRewardButtonClick", &DownloadVornak2Window::TakeRewardButtonClick);
    UIActions::Register<DownloadVornak2Window>("WriteToUsClick", &DownloadVornak2Window::WriteToUsClick);
    RegisterComponent<DownLoadVornak2>("DownLoadVornak2");
    UIActions::Register<DownLoadVornak2>("CheckInstall", &DownLoadVornak2::CheckInstall);
}

} // namespace game

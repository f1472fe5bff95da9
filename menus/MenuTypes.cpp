/*
 * Connects names to C++ code for the menus: each component type is registered under a string, and
 * the methods that UI elements may call are registered under action strings of their class.
 * RegisterMenuTypes is the single entry point and calls RegisterMapTypes for the mission map part
 * way through. Nothing is created or shown here; the functions only fill the engine's registries.
 * Registration has to be finished before anything looks up one of these names. A new menu
 * component needs its header above, a type entry, and one action entry for each method to be
 * called by name.
 */
#include "menus/MenuTypes.h"

#include "engine/content/Register.h"
#include "engine/ui/UIAction.h"
#include "menus/ConfirmWindow.h"
#include "menus/LoadingMainMenuScene.h"
#include "menus/LoadingPanelView.h"
#include "menus/MainMenuController.h"
#include "menus/GiftByLevelView.h"
#include "menus/MissionItemView.h"
#include "menus/MissionItemViewNew.h"
#include "menus/MissionPack.h"
#include "menus/MissionPanel.h"
#include "menus/MissionWindow.h"
#include "menus/StoryItem.h"
#include "menus/WindowStoryPanel.h"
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
#include "menus/ModRelationshipsVisual.h"
#include "menus/ModuleItemView.h"
#include "menus/ModuleIteractionWindow.h"
#include "menus/ModulePanel.h"
#include "menus/ModuleShopPanel.h"
#include "menus/PrototypeConfigure.h"
#include "menus/PrototypeItemView.h"
#include "menus/PrototypeScene.h"
#include "menus/SelectElementView.h"
#include "menus/UpgradePanel.h"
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

namespace {
// The mission map, its window, and the queue of gifts and story.
void RegisterMapTypes() {
    using engine::RegisterComponent;
    using engine::UIActions;
    // The pattern for the rest of the file: first the type, then its actions. The template
    // argument ties an action to its class, so LeftClick here and LeftClick of
    // DownloadVornak2Window are separate entries that call different methods. The string is what a
    // lookup uses, so renaming the C++ method needs only the pointer changed, while changing the
    // string breaks whatever refers to it.
    RegisterComponent<MissionPanel>("MissionPanel");
    UIActions::Register<MissionPanel>("LeftClick", &MissionPanel::LeftClick);
    UIActions::Register<MissionPanel>("RightClick", &MissionPanel::RightClick);
    UIActions::Register<MissionPanel>("StartInfinityWave", &MissionPanel::StartInfinityWave);
    UIActions::Register<MissionPanel>("ShowPrototypePanel", &MissionPanel::ShowPrototypePanel);
    UIActions::Register<MissionPanel>("ShowModuleShopPanel", &MissionPanel::ShowModuleShopPanel);
    RegisterComponent<MissionPack>("MissionPack");
    // Has no action entries because its input arrives another way: the class implements
    // IUIEventHandler and overrides OnClick, OnDrag and OnPress. A method called by name from a
    // button would need an entry here.
    RegisterComponent<MissionItemViewNew>("MissionItemViewNew");
    RegisterComponent<MissionWindow>("MissionWindow");
    UIActions::Register<MissionWindow>("OnStartButtonClick", &MissionWindow::OnStartButtonClick);
    UIActions::Register<MissionWindow>("StartHardLevel", &MissionWindow::StartHardLevel);
    UIActions::Register<MissionWindow>("StartChallengeLevel", &MissionWindow::StartChallengeLevel);
    UIActions::Register<MissionWindow>("OnRestartClick", &MissionWindow::OnRestartClick);
    UIActions::Register<MissionWindow>("OnShowPlotAgainClick", &MissionWindow::OnShowPlotAgainClick);
    UIActions::Register<MissionWindow>("Hide", &MissionWindow::Hide);
    RegisterComponent<GiftByLevelView>("GiftByLevelView");
    UIActions::Register<GiftByLevelView>("HideClick", &GiftByLevelView::HideClick);
    RegisterComponent<WindowStoryPanel>("WindowStoryPanel");
    UIActions::Register<WindowStoryPanel>("OnClick", &WindowStoryPanel::OnClick);
    RegisterComponent<StoryItem>("StoryItem");
    // Like the newer map node, this cell gets its tap through the OnClick override of
    // IUIEventHandler, so the type name alone is enough.
    RegisterComponent<MissionItemView>("MissionItemView");
    // Registered as a record and not as a component, the only such entry in this file. It has no
    // header named after it; its declaration comes in through one of the headers above.
    engine::RegisterRecord<GiftsWave>("GiftsWave");
}
} // namespace

// Runs straight through with no condition and no guard against a second call, so the caller is
// responsible for calling it once and early enough.
void RegisterMenuTypes() {
    using engine::RegisterComponent;

    RegisterComponent<MissionManager>("MissionManager");
    RegisterComponent<LoadingMainMenuScene>("LoadingMainMenuScene");
    RegisterComponent<MainMenuController>("MainMenuController");
    RegisterComponent<LoadingPanelView>("LoadingPanelView");
    RegisterComponent<ConfirmWindow>("ConfirmWindow");
    // The class name is qualified in full here because the using declaration for UIActions stands
    // further down, after the call to RegisterMapTypes. Moving these lines below it would allow
    // the short form; moving later lines above it would not compile.
    engine::UIActions::Register<ConfirmWindow>("ConfirmClick", &ConfirmWindow::ConfirmClick);
    engine::UIActions::Register<ConfirmWindow>("CloseClick", &ConfirmWindow::CloseClick);
    RegisterComponent<NewsElement>("NewsElement");
    // The function sits in the unnamed namespace and so cannot be reached from another source
    // file. Dropping this call would leave the mission map, its window, the gifts and the story
    // panels unregistered.
    RegisterMapTypes();

    using engine::UIActions;
    RegisterComponent<PlayGamesScript>("PlayGamesScript");
    UIActions::Register<PlayGamesScript>("AchievementsClick", &PlayGamesScript::AchievementsClick);
    UIActions::Register<PlayGamesScript>("LeaderboardClick", &PlayGamesScript::LeaderboardClick);
    RegisterComponent<SkillConfigure>("SkillConfigure");
    // Show is also registered for OptionsWindow, VoteScript, ComingSoonScript and others. Each
    // entry is made for its own class, so an action is identified by class and name together, and
    // reusing a common word is no conflict.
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
    // The workshop and the module shop.
    RegisterComponent<PrototypeScene>("PrototypeScene");
    UIActions::Register<PrototypeScene>("CloseButtonClick", &PrototypeScene::CloseButtonClick);
    UIActions::Register<PrototypeScene>("OpenClick", &PrototypeScene::OpenClick);
    RegisterComponent<PrototypeItemView>("PrototypeItemView");
    RegisterComponent<PrototypeConfigure>("PrototypeConfigure");
    UIActions::Register<PrototypeConfigure>("ClosePrototypeConfigure", &PrototypeConfigure::ClosePrototypeConfigure);
    UIActions::Register<PrototypeConfigure>("BasisClick", &PrototypeConfigure::BasisClick);
    UIActions::Register<PrototypeConfigure>("OnElementClick", &PrototypeConfigure::OnElementClick);
    // The one action whose string differs from the method it calls: SetElement runs
    // SetElementByType. Searching the code for the method name alone will not find the users of
    // the action, and the string must stay SetElement when the method is renamed.
    UIActions::Register<PrototypeConfigure>("SetElement", &PrototypeConfigure::SetElementByType);
    UIActions::Register<PrototypeConfigure>("InfoClick", &PrototypeConfigure::InfoClick);
    UIActions::Register<PrototypeConfigure>("HideHelpPanel", &PrototypeConfigure::HideHelpPanel);
    UIActions::Register<PrototypeConfigure>("CloseElementPanelClick", &PrototypeConfigure::CloseElementPanelClick);
    RegisterComponent<ModuleItemView>("ModuleItemView");
    // No include carries this type's name; it is declared in one of the menu headers above. The
    // same holds for ModuleIteractionLabelData and ShopModuleItem below, so removing an include
    // that looks unused can break these lines.
    RegisterComponent<ModuleInventoryItem>("ModuleInventoryItem");
    RegisterComponent<ModRelationshipsVisual>("ModRelationshipsVisual");
    RegisterComponent<UpgradePanel>("UpgradePanel");
    // Case and spelling count in these strings. This one begins with a small letter, unlike the
    // other actions, and the next keeps its unusual spelling; tidying either one here also means
    // changing every place that refers to it by name.
    UIActions::Register<UpgradePanel>("onUpgradeClick", &UpgradePanel::onUpgradeClick);
    UIActions::Register<UpgradePanel>("ClickVerefication", &UpgradePanel::ClickVerefication);
    RegisterComponent<SelectElementView>("SelectElementView");
    RegisterComponent<ModulePanel>("ModulePanel");
    UIActions::Register<ModulePanel>("LevelUpButtonClick", &ModulePanel::LevelUpButtonClick);
    UIActions::Register<ModulePanel>("ClearModClick", &ModulePanel::ClearModClick);
    UIActions::Register<ModulePanel>("InfoClick", &ModulePanel::InfoClick);
    RegisterComponent<ModuleIteractionWindow>("ModuleIteractionWindow");
    UIActions::Register<ModuleIteractionWindow>("CloseButtonClick", &ModuleIteractionWindow::CloseButtonClick);
    RegisterComponent<ModuleIteractionLabelData>("ModuleIteractionLabelData");
    RegisterComponent<ModuleShopPanel>("ModuleShopPanel");
    UIActions::Register<ModuleShopPanel>("BuyModuleClick", &ModuleShopPanel::BuyModuleClick);
    UIActions::Register<ModuleShopPanel>("CloseButtonClick", &ModuleShopPanel::CloseButtonClick);
    UIActions::Register<ModuleShopPanel>("OpenClick", &ModuleShopPanel::OpenClick);
    RegisterComponent<ShopModuleItem>("ShopModuleItem");
    RegisterComponent<TutorialPresenter>("TutorialPresenter");
    RegisterComponent<MyTooltip>("MyTooltip");
    // Has no actions since its handlers are private and are driven by its own subscriptions, not
    // by buttons. It relies on TutorialPresenter, registered just above, for the bubbles and for
    // the operations that hide them.
    RegisterComponent<MenuTutorial>("MenuTutorial");
    RegisterComponent<FirstGameTutorial>("FirstGameTutorial");
    RegisterComponent<EncyclopediaPanel>("EncyclopediaPanel");
    UIActions::Register<EncyclopediaPanel>("Show", &EncyclopediaPanel::Show);
    UIActions::Register<EncyclopediaPanel>("Hide", &EncyclopediaPanel::Hide);
    RegisterComponent<EncyclopediaListItem>("EncyclopediaListItem");
    UIActions::Register<EncyclopediaListItem>("OnClick", &EncyclopediaListItem::OnClick);
    RegisterComponent<MoreGameItem>("MoreGameItem");
    // Not to be confused with DownLoadVornak2 below: the two are separate classes with separate
    // headers, and apart from the ending their names differ in the case of one letter. The window
    // carries the buttons, the other type the CheckInstall action.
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

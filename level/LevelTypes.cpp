/*
 * Enters the level's component types, two balancing assets and the methods that buttons can call
 * into the engine's registries, each under a text name. It creates no objects and keeps no state
 * of its own; it is one straight run of registration calls, so it has to run before anything looks
 * these names up. The headers are included in full because member pointers such as those of
 * GameSceneButtons need the complete class. A new component needs its include and a line here, and
 * a new button method needs an action line as well.
 */
#include "level/LevelTypes.h"

#include "level/BattlePresenter.h"
#include "level/BlockingPlatform.h"
#include "level/BridgePathBlocker.h"
#include "level/BridgePathBlockerVisual.h"
#include "level/BattleScreenStandIn.h"
#include "level/CheckCalculetePath.h"
#include "level/CorePresenter.h"
#include "level/CoreView.h"
#include "level/DefaultDropArea.h"
#include "level/DoubleDamage.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/EnemyWatcher.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "level/EndGamePresenter.h"
#include "level/EndGameView.h"
#include "level/EndGameViewStars.h"
#include "level/GameSceneButtons.h"
#include "level/GameSceneButtonsTestLevel.h"
#include "level/InfinitySpawnManager.h"
#include "level/PathBlocker.h"
#include "level/PathBlockerDropArea.h"
#include "level/PathPoint.h"
#include "level/SoulAI.h"
#include "level/SpawnManager.h"
#include "level/SpawnerUnitActivator.h"
#include "level/SpeedBlock.h"
#include "level/StealthBrige.h"
#include "level/TeleportSwitcher.h"
#include "level/TestLevelTowerPreset.h"
#include "level/TouchCamera.h"
#include "level/TowerHelper.h"
#include "level/TowerClick.h"
#include "level/TowerCreator.h"
#include "level/TowerCreatorView.h"
#include "level/TowerManager.h"
#include "level/TowerManagerView.h"
#include "level/TowerProtatypeView.h"
#include "level/VisualTowerForButtons.h"
#include "level/UnitPoolSpawner.h"
#include "level/Watcher.h"
#include "level/balancing/LevelProbes.h"
#include "level/balancing/TestTower.h"
#include "level/balancing/UnitForTesting.h"
#include "level/balancing/WaveDiffcultyAppriser.h"
#include "level/WaveHpBar.h"
#include "core/Element.h"
#include "core/UnitStats.h"
#include "engine/content/Register.h"
#include "engine/ui/UIAction.h"
#include "engine/ui/UILocalize.h"

namespace game {

// The strings are separate from the C++ names: renaming a class changes the template argument but
// not the text, and the compiler does not compare the two. Anything that refers to a type by its
// text depends on that text staying as it is.
void RegisterLevelTypes() {
    using engine::RegisterComponent;

    RegisterComponent<UnitPoolSpawner>("UnitPoolSpawner");
    RegisterComponent<EnergyGenerator>("EnergyGenerator");
    // Registered as a plain component with no action, since its UpdateEnergy is called from code
    // with an amount and a change, not by a button.
    RegisterComponent<EnergyGeneratorView>("EnergyGeneratorView");
    RegisterComponent<PathPoint>("PathPoint");
    RegisterComponent<DropArea>("DropArea");
    RegisterComponent<TowerClick>("TowerClick");
    RegisterComponent<BattlePresenter>("BattlePresenter");
    RegisterComponent<TouchCamera>("TouchCamera");
    RegisterComponent<PathBlockerDropArea>("PathBlockerDropArea");
    RegisterComponent<DropZonesController>("DropZonesController");
    RegisterComponent<TowerCreator>("TowerCreator");
    RegisterComponent<CheckCalculetePath>("CheckCalculetePath");
    RegisterComponent<DefaultDropArea>("DefaultDropArea");
    RegisterComponent<Watcher>("Watcher");
    RegisterComponent<SpawnerUnitActivator>("SpawnerUnitActivator");
    RegisterComponent<TeleportSwitcher>("TeleportSwitcher");
    RegisterComponent<CorePresenter>("CorePresenter");
    RegisterComponent<CoreView>("CoreView");
    RegisterComponent<SoulAI>("SoulAI");
    // The base driver has its own name beside InfinitySpawnManager, which derives from it, so the
    // two can be told apart by name.
    RegisterComponent<SpawnManager>("SpawnManager");
    // Balancing data, read and written by tdbalance.
    engine::RegisterAsset<WaveDiffcultyAppriser>("WaveDiffcultyAppriser");
    // Goes through RegisterAsset like the type before it; the component call is for types that are
    // attached to game objects.
    engine::RegisterAsset<AppriserLevelData>("AppriserLevelData");
    RegisterComponent<TestTower>("TestTower");
    RegisterComponent<ViewRelayForTestTower>("ViewRelayForTestTower");
    RegisterComponent<UnitForTesting>("UnitForTesting");
    RegisterComponent<PlayerLookTestScript>("PlayerLookTestScript");
    RegisterComponent<TestNavigationCharacter>("TestNavigationCharacter");
    RegisterComponent<TDTestPresenter>("TDTestPresenter");
    // Written with its full namespace because the using declaration for UIActions comes further
    // down and does not reach back to here.
    engine::UIActions::Register<TDTestPresenter>("Restart", &TDTestPresenter::Restart);
    RegisterComponent<TackeDamageVisualScript>("TackeDamageVisualScript");
    RegisterComponent<WaveWinner>("WaveWinner");
    RegisterComponent<StatsExtractor>("StatsExtractor");
    RegisterComponent<DistanceCalculator>("DistanceCalculator");

    // The battle screens and the skill, with the methods their buttons call.
    using engine::UIActions;
    // A platform widget the screens' captions need; registered here beside its first users.
    RegisterComponent<engine::UILocalize>("UILocalize");
    RegisterComponent<GameSceneButtons>("GameSceneButtons");
    // An action pairs a text with a member function of the given type. A wrong method name fails
    // to compile, but a wrong text does not, so the text needs checking by hand when a method is
    // renamed.
    UIActions::Register<GameSceneButtons>("ForceButtonClick", &GameSceneButtons::ForceButtonClick);
    // Registration adds no conditions: whether a click counts, for example after the result, is
    // decided inside the method.
    UIActions::Register<GameSceneButtons>("PauseButtonClick", &GameSceneButtons::PauseButtonClick);
    UIActions::Register<GameSceneButtons>("FastButtonClick", &GameSceneButtons::FastButtonClick);
    UIActions::Register<GameSceneButtons>("ShowMenuButtonClick", &GameSceneButtons::ShowMenuButtonClick);
    UIActions::Register<GameSceneButtons>("RestartButtonClick", &GameSceneButtons::RestartButtonClick);
    UIActions::Register<GameSceneButtons>("MainMenuButtonClick", &GameSceneButtons::MainMenuButtonClick);
    // Registered without any condition; the method itself refuses to send anything unless the
    // developer tools are enabled.
    UIActions::Register<GameSceneButtons>("WinAction", &GameSceneButtons::WinAction);
    // Needs no action line, as it does its work from Start and from its own routine.
    RegisterComponent<GameSceneButtonsTestLevel>("GameSceneButtonsTestLevel");
    RegisterComponent<WaveHpBar>("WaveHpBar");
    RegisterComponent<EndGamePresenter>("EndGamePresenter");
    RegisterComponent<EndGameView>("EndGameView");
    UIActions::Register<EndGameView>("ShowRewardVideo", &EndGameView::ShowRewardVideo);
    RegisterComponent<EndGameViewStars>("EndGameViewStars");
    RegisterComponent<TowerHelper>("TowerHelper");
    // A name as general as this one is given together with its type, TowerHelper, which says whose
    // click is meant.
    UIActions::Register<TowerHelper>("Click", &TowerHelper::Click);
    RegisterComponent<DoubleDamage>("DoubleDamage");
    UIActions::Register<DoubleDamage>("Activate", &DoubleDamage::Activate);
    RegisterComponent<TowerCreatorView>("TowerCreatorView");
    RegisterComponent<TowerProtatypeView>("TowerProtatypeView");
    RegisterComponent<VisualTowerForButtons>("VisualTowerForButtons");
    RegisterComponent<TowerManager>("TowerManager");
    RegisterComponent<TowerManagerView>("TowerManagerView");
    // Same registry as the unqualified calls above; here the using declaration is already in
    // scope, so the longer form makes no difference.
    engine::UIActions::Register<TowerManager>("LevelUpClick", &TowerManager::LevelUpClick);
    engine::UIActions::Register<TowerManager>("SellClick", &TowerManager::SellClick);

    // The endless driver and the path mechanisms.
    RegisterComponent<InfinitySpawnManager>("InfinitySpawnManager");
    RegisterComponent<BridgePathBlocker>("BridgePathBlocker");
    RegisterComponent<BridgePathBlockerVisual>("BridgePathBlockerVisual");
    RegisterComponent<MoveBrige>("MoveBrige");
    // The bridge types are registered one by one as concrete classes. The interface IBrige has no
    // entry, since a class with pure virtual methods cannot be instantiated.
    RegisterComponent<StealthBrige>("StealthBrige");
    RegisterComponent<StealthBrigeForHelper>("StealthBrigeForHelper");
    RegisterComponent<BlockingPlatform>("BlockingPlatform");
    RegisterComponent<PathBlocker>("PathBlocker");
    // The only action among the path mechanisms; the others in this group are registered as
    // components alone.
    UIActions::Register<PathBlocker>("OnButtonClick", &PathBlocker::OnButtonClick);
    RegisterComponent<SpeedBlock>("SpeedBlock");
    RegisterComponent<EnemyWatcher>("EnemyWatcher");
    RegisterComponent<BattleScreenStandIn>("BattleScreenStandIn");
    RegisterComponent<TestLevelTowerPreset>("TestLevelTowerPreset");
}

} // namespace game

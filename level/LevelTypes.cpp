#include "level/LevelTypes.h"

#include "level/BattlePresenter.h"
#include "level/CheckCalculetePath.h"
#include "level/CorePresenter.h"
#include "level/CoreView.h"
#include "level/DefaultDropArea.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "level/PathBlockerDropArea.h"
#include "level/PathPoint.h"
#include "level/SoulAI.h"
#include "level/SpawnManager.h"
#include "level/SpawnerUnitActivator.h"
#include "level/TeleportSwitcher.h"
#include "level/TouchCamera.h"
#include "level/TowerClick.h"
#include "level/TowerCreator.h"
#include "level/TowerCreatorView.h"
#include "level/TowerManager.h"
#include "level/TowerManagerView.h"
#include "level/TowerProtatypeView.h"
#include "level/VisualTowerForButtons.h"
#include "level/UnitPoolSpawner.h"
#include "level/Watcher.h"
#include "core/Element.h"
#include "core/UnitStats.h"
#include "engine/content/Register.h"
#include "engine/ui/UIAction.h"

namespace game {

void RegisterLevelTypes() {
    using engine::RegisterComponent;

    RegisterComponent<UnitPoolSpawner>("UnitPoolSpawner");
    RegisterComponent<EnergyGenerator>("EnergyGenerator");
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
    RegisterComponent<SpawnManager>("SpawnManager");
    RegisterComponent<TowerCreatorView>("TowerCreatorView");
    RegisterComponent<TowerProtatypeView>("TowerProtatypeView");
    RegisterComponent<VisualTowerForButtons>("VisualTowerForButtons");
    RegisterComponent<TowerManager>("TowerManager");
    RegisterComponent<TowerManagerView>("TowerManagerView");
    engine::UIActions::Register<TowerManager>("LevelUpClick", &TowerManager::LevelUpClick);
    engine::UIActions::Register<TowerManager>("SellClick", &TowerManager::SellClick);
}

} // namespace game

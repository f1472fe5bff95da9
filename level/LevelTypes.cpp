#include "level/LevelTypes.h"

#include "level/BattlePresenter.h"
#include "level/BattleScreenStandIn.h"
#include "level/CheckCalculetePath.h"
#include "level/CorePresenter.h"
#include "level/CoreView.h"
#include "level/DefaultDropArea.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/EnemyWatcher.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "level/PathBlockerDropArea.h"
#include "level/PathPoint.h"
#include "level/SoulAI.h"
#include "level/SpawnManager.h"
#include "level/SpawnerUnitActivator.h"
#include "level/TeleportSwitcher.h"
#include "level/TestLevelTowerPreset.h"
#include "level/TouchCamera.h"
#include "level/TowerClick.h"
#include "level/TowerCreator.h"
#include "level/UnitPoolSpawner.h"
#include "level/Watcher.h"
#include "core/Element.h"
#include "core/UnitStats.h"
#include "engine/content/Register.h"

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
    RegisterComponent<EnemyWatcher>("EnemyWatcher");
    RegisterComponent<BattleScreenStandIn>("BattleScreenStandIn");
    RegisterComponent<TestLevelTowerPreset>("TestLevelTowerPreset");
}

} // namespace game

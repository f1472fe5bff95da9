#include "core/GameTypes.h"

#include "core/AudioManager.h"
#include "core/Basis.h"
#include "core/DataAssetDatabase.h"
#include "core/Element.h"
#include "core/Mission.h"
#include "core/PlotItem.h"
#include "core/SkillData.h"
#include "core/TimeScaleControl.h"
#include "core/UnitStats.h"
#include "core/Upgrade.h"
#include "engine/content/Register.h"
#include "modules/ModulePrototype.h"

namespace game {

void RegisterGameTypes() {
    using engine::RegisterAsset;
    using engine::RegisterComponent;
    using engine::RegisterRecord;

    // Design data.
    RegisterAsset<Basis>("Basis");
    RegisterAsset<DropAreaBonus>("DropAreaBonus");
    RegisterAsset<Element>("Element");
    RegisterAsset<UnitStats>("UnitStats");
    RegisterAsset<HydraStats>("HydraStats");
    RegisterAsset<UnitStatsPool>("UnitStatsPool");
    RegisterAsset<Upgrade>("Upgrade");
    RegisterRecord<LevelTreeItem>("LevelTreeItem");
    RegisterAsset<UpgradeTree>("UpgradeTree");
    RegisterAsset<Mission>("Mission");
    RegisterRecord<SkillItem>("SkillItem");
    RegisterAsset<SkillData>("SkillData");
    RegisterRecord<PlotDataItem>("PlotDataItem");
    RegisterAsset<PlotItem>("PlotItem");
    RegisterAsset<ModulePrototype>("ModulePrototype");
    RegisterAsset<DataAssetDatabase>("DataAssetDatabase");

    // Core services.
    RegisterComponent<TimeScaleControl>("TimeScaleControl");
    RegisterComponent<AudioManager>("AudioManager");
}

} // namespace game

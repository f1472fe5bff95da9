/*
 * Ties the core types to the names content uses for them, in three kinds: assets, plain records
 * and scene components. One call registers the whole set, and it has to run before content that
 * names these types is read. The type headers are included because the registration templates are
 * instantiated here with the complete types.
 */
#include "core/CoreTypes.h"

#include "core/AnaliticsManager.h"
#include "core/AudioManager.h"
#include "core/Basis.h"
#include "core/ClearStart.h"
#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "core/Element.h"
#include "core/FirebaseInit.h"
#include "core/InventoryHolder.h"
#include "core/InventorySerializableItem.h"
#include "core/Mission.h"
#include "core/MyAssetStaticManager.h"
#include "core/PlotItem.h"
#include "core/PrototypeData.h"
#include "core/SetPlayerData.h"
#include "core/SkillData.h"
#include "core/StatisticsManager.h"
#include "core/TimeScaleControl.h"
#include "core/UnitStats.h"
#include "core/Upgrade.h"
// The stores keep prototypes and module assets, so their fields need the full types.
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
// The developer set-up refers to the mission service, one of the later services core calls.
#include "menus/MissionManager.h"
#include "engine/content/Register.h"

namespace game {

void RegisterCoreTypes() {
    using engine::RegisterAsset;
    using engine::RegisterComponent;
    using engine::RegisterRecord;

    // The string is written out by hand and not derived from the class, so renaming a class leaves
    // its content name alone as long as the string stays the same.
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
    RegisterAsset<DataAssetDatabase>("DataAssetDatabase");
    // DataHolder also writes and reads this record as XML text for its stored slots.
    RegisterRecord<PrototypeData>("PrototypeData");
    // Registering a component creates no instance; AudioManager, for example, sets its link only
    // in Awake.
    RegisterComponent<DataHolder>("DataHolder");
    RegisterComponent<InventoryHolder>("InventoryHolder");
    RegisterComponent<MyAssetStaticManager>("MyAssetStaticManager");
    RegisterComponent<ClearStart>("ClearStart");
    RegisterComponent<SetPlayerData>("SetPlayerData");
    RegisterComponent<TimeScaleControl>("TimeScaleControl");
    RegisterComponent<AudioManager>("AudioManager");
    RegisterComponent<StatisticsManager>("StatisticsManager");
    RegisterComponent<AnaliticsManager>("AnaliticsManager");
    RegisterComponent<FirebaseInit>("FirebaseInit");
}

} // namespace game

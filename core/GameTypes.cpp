/*
 * Ties the game's C++ types to text names, sorting them into three kinds: assets, components and
 * records. One function does it all as a flat list of calls to the engine's registration
 * templates, where the template argument picks the type, the function picks the kind and the
 * string gives the name. The includes bring in the declarations those calls need, so a new type
 * takes both a reachable header and a line in the list. The code keeps no state of its own, and
 * type and string are matched by hand.
 */
#include "core/GameTypes.h"

#include "battle/AttackOnVector3FSMAI.h"
#include "battle/Attacker.h"
#include "battle/AutoAttacker.h"
#include "battle/Base.h"
#include "battle/BasicAI.h"
#include "battle/BasicTarget.h"
#include "battle/FSMAI.h"
#include "battle/ModuleAttacker.h"
#include "battle/Movement.h"
#include "battle/ObjectAssemblyObject.h"
#include "battle/TowerAI.h"
#include "battle/TowerBase.h"
#include "battle/Path.h"
#include "battle/PointOfPath.h"
#include "battle/PriorityGenerator.h"
#include "battle/RocketDisabler.h"
#include "battle/ShieldActivator.h"
#include "battle/TowerDisableOnKill.h"
#include "battle/SimpleWatcher.h"
#include "battle/Spawner.h"
#include "battle/UnitBase.h"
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
#include "level/UnitPoolSpawner.h"
#include "level/Watcher.h"
#include "battle/StatRecords.h"
#include "battle/StaticBase.h"
#include "battle/UnitTarget.h"
#include "battle/ViewRelay.h"
#include "core/AnaliticsManager.h"
#include "core/AudioManager.h"
#include "core/ClearStart.h"
#include "core/DataHolder.h"
#include "core/InventoryHolder.h"
#include "core/MyAssetStaticManager.h"
#include "core/SetPlayerData.h"
#include "core/Basis.h"
#include "core/DataAssetDatabase.h"
#include "core/Element.h"
#include "core/FirebaseInit.h"
#include "core/Mission.h"
#include "core/PlotItem.h"
#include "core/SkillData.h"
#include "core/StatisticsManager.h"
#include "core/TimeScaleControl.h"
#include "core/UnitStats.h"
#include "core/Upgrade.h"
#include "engine/content/Register.h"
#include "core/PrototypeData.h"
#include "modules/AOEDamageOnKill.h"
#include "modules/AOEKnockBackOnKill.h"
#include "modules/AOESlowOnKill.h"
#include "modules/AOEStunOnKill.h"
#include "modules/AOEUp.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/ChainAttack.h"
#include "modules/Charge.h"
#include "modules/AttackSpeedUp.h"
#include "modules/CostDecrease.h"
#include "modules/CriticalStrike.h"
#include "modules/DamageFromEnergy.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/EmptyModule.h"
#include "modules/EnergyOnKill.h"
#include "modules/Income.h"
#include "modules/LevelUp.h"
#include "modules/LivesUpOnKill.h"
#include "modules/Mirror.h"
#include "modules/ModulePrototype.h"
// On-hit and on-hit buff modules.
#include "modules/AOEBurn.h"
#include "modules/Burn.h"
#include "modules/DesolatorOnHit.h"
#include "modules/EnergyOnHit.h"
#include "modules/Fear.h"
#include "modules/Infest.h"
#include "modules/KnockBackOnHit.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"
#include "visuals/BasicMeleeVisual.h"
#include "visuals/CameraAutoFacing.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/AOEBurnVisual.h"
#include "visuals/ArcScript.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/EnergyOnHitVisualEffect.h"
#include "visuals/GaussTowerCharge.h"
#include "visuals/GaussTowerProjectile.h"
#include "visuals/DisruptorTowerVisual.h"
#include "visuals/GatlingData.h"
#include "visuals/GatlingTowerVisual.h"
#include "visuals/LaserTowerVisual.h"
#include "visuals/MortarTowerVisual.h"
#include "visuals/GaussTowerVisual.h"
#include "visuals/PlasmaModelData.h"
#include "visuals/RocketTowerProjectile.h"
#include "visuals/RocketTowerVisual.h"
#include "visuals/HPBarController.h"
#include "visuals/ModelData.h"
#include "visuals/PathShower.h"
#include "visuals/TowerVisual.h"
#include "visuals/UnitModelData.h"
#include "visuals/UnitVisual.h"
#include "visuals/VisualEffect.h"
#include "visuals/WorldLabels.h"
#include "visuals/decoration/AnimatedDecoration.h"
#include "visuals/decoration/MeshComineScript.h"
#include "visuals/decoration/SimpleDecoration.h"
#include "modules/Overkill.h"
#include "modules/Prototype.h"
#include "modules/RaiseDead.h"
#include "modules/RangeHeatUp.h"
#include "modules/SelfDestruct.h"
#include "modules/SplitShot.h"
#include "modules/RangeUp.h"
#include "modules/Recycle.h"

namespace game {

// There is no branch or early return, so a call walks the list from top to bottom. The order comes
// from the statements themselves and not from static initialisers, whose order across source files
// C++ does not fix. The using-declarations are local, which keeps the three Register names out of
// namespace game.
void RegisterGameTypes() {
    using engine::RegisterAsset;
    using engine::RegisterComponent;
    using engine::RegisterRecord;

    // Design data.
    RegisterAsset<Basis>("Basis");
    // No include above is named after this type; its declaration arrives through one of the other
    // headers. The same goes for HydraStats, UnitStatsPool, LevelTreeItem and UpgradeTree, so a
    // missing header of the same name does not mean a missing declaration.
    RegisterAsset<DropAreaBonus>("DropAreaBonus");
    RegisterAsset<Element>("Element");
    RegisterAsset<UnitStats>("UnitStats");
    RegisterAsset<HydraStats>("HydraStats");
    RegisterAsset<UnitStatsPool>("UnitStatsPool");
    RegisterAsset<Upgrade>("Upgrade");
    // Registered as a record, directly before the asset UpgradeTree. SkillItem before SkillData
    // and PlotDataItem before PlotItem follow the same pattern: first the record, then the asset
    // listed with it.
    RegisterRecord<LevelTreeItem>("LevelTreeItem");
    RegisterAsset<UpgradeTree>("UpgradeTree");
    RegisterAsset<Mission>("Mission");
    RegisterRecord<SkillItem>("SkillItem");
    RegisterAsset<SkillData>("SkillData");
    RegisterRecord<PlotDataItem>("PlotDataItem");
    RegisterAsset<PlotItem>("PlotItem");
    // This line covers ModulePrototype alone. A call names exactly one class, so each module below
    // has its own line, and a new module class is not picked up through this one.
    RegisterAsset<ModulePrototype>("ModulePrototype");
    RegisterAsset<LevelUp>("LevelUp");
    RegisterAsset<Mirror>("Mirror");
    RegisterAsset<Recycle>("Recycle");
    RegisterAsset<EmptyModule>("EmptyModule");
    RegisterAsset<AOEUp>("AOEUp");
    RegisterAsset<AttackSpeedUp>("AttackSpeedUp");
    RegisterAsset<CostDecrease>("CostDecrease");
    RegisterAsset<CriticalStrike>("CriticalStrike");
    // The compiler does not compare the string with the type. If this line is copied and only the
    // template argument changed, giving RegisterAsset<RangeUp>("DamageUp"), it still compiles, and
    // RangeUp is then registered under the wrong name.
    RegisterAsset<DamageUp>("DamageUp");
    RegisterAsset<RangeUp>("RangeUp");
    // This name and the next two differ from AttackSpeedUp, DamageUp and RangeUp only by the word
    // "Heat", so compare the whole string when editing either group.
    RegisterAsset<AttackSpeedHeatUp>("AttackSpeedHeatUp");
    RegisterAsset<DamageHeatUp>("DamageHeatUp");
    RegisterAsset<RangeHeatUp>("RangeHeatUp");
    // On-hit and on-hit buff modules.
    RegisterAsset<AOEBurn>("AOEBurn");
    // The asset only. EnergyOnHitVisualEffect is a different class, registered further down as a
    // component, just as AOEBurn has AOEBurnVisual beside it; neither line of such a pair stands
    // in for the other.
    RegisterAsset<EnergyOnHit>("EnergyOnHit");
    RegisterAsset<PercentDamage>("PercentDamage");
    RegisterAsset<KnockBackOnHit>("KnockBackOnHit");
    RegisterAsset<Burn>("Burn");
    RegisterAsset<DesolatorOnHit>("DesolatorOnHit");
    RegisterAsset<Fear>("Fear");
    RegisterAsset<SlowOnHit>("SlowOnHit");
    RegisterAsset<StunOnHit>("StunOnHit");
    RegisterAsset<Infest>("Infest");
    // On-kill and splash-on-kill modules.
    RegisterAsset<EnergyOnKill>("EnergyOnKill");
    RegisterAsset<Overkill>("Overkill");
    RegisterAsset<LivesUpOnKill>("LivesUpOnKill");
    RegisterAsset<RaiseDead>("RaiseDead");
    RegisterAsset<AOEDamageOnKill>("AOEDamageOnKill");
    RegisterAsset<AOESlowOnKill>("AOESlowOnKill");
    RegisterAsset<AOEStunOnKill>("AOEStunOnKill");
    RegisterAsset<AOEKnockBackOnKill>("AOEKnockBackOnKill");
    // Three similar names belong to three types: Charge is an asset, while ChargeVisual and
    // GaussTowerCharge are components registered with the visuals.
    RegisterAsset<Charge>("Charge");
    RegisterAsset<DamageFromEnergy>("DamageFromEnergy");
    RegisterAsset<Income>("Income");
    RegisterAsset<SelfDestruct>("SelfDestruct");
    RegisterAsset<ChainAttack>("ChainAttack");
    RegisterAsset<SplitShot>("SplitShot");
    // The last asset in the list; from here on the calls register only records and components.
    RegisterAsset<DataAssetDatabase>("DataAssetDatabase");

    // Tower prototypes.
    RegisterRecord<PrototypeData>("PrototypeData");
    // The kind follows from the function called, not from the name: Prototype is a component,
    // PrototypeData a record and ModulePrototype an asset.
    RegisterComponent<Prototype>("Prototype");

    // The player's stores and the scene's asset registry.
    RegisterRecord<InventorySerializableItem>("InventorySerializableItem");
    RegisterComponent<DataHolder>("DataHolder");
    RegisterComponent<InventoryHolder>("InventoryHolder");
    RegisterComponent<MyAssetStaticManager>("MyAssetStaticManager");
    RegisterComponent<ClearStart>("ClearStart");
    RegisterComponent<SetPlayerData>("SetPlayerData");

    // Core services.
    RegisterComponent<TimeScaleControl>("TimeScaleControl");
    RegisterComponent<AudioManager>("AudioManager");
    RegisterComponent<StatisticsManager>("StatisticsManager");
    RegisterComponent<AnaliticsManager>("AnaliticsManager");
    // The data members of FirebaseInit are static, so instances made from this type share one set
    // of counters and play records. Its nested LevelData has no line here; it lists its own stored
    // fields through its Fields template.
    RegisterComponent<FirebaseInit>("FirebaseInit");

    // Battle objects and their parts.
    RegisterRecord<AttackStats>("AttackStats");
    // The six stats types in this run are records, whereas UnitStats and HydraStats above are
    // assets, so the ending "Stats" does not tell which function to use.
    RegisterRecord<BaseStats>("BaseStats");
    RegisterRecord<MovementStats>("MovementStats");
    RegisterRecord<SpawnerStats>("SpawnerStats");
    RegisterRecord<TargetStats>("TargetStats");
    RegisterRecord<UnitVisualStats>("UnitVisualStats");
    RegisterComponent<Base>("Base");
    RegisterComponent<StaticBase>("StaticBase");
    RegisterComponent<BasicTarget>("BasicTarget");
    RegisterComponent<UnitTarget>("UnitTarget");
    RegisterComponent<ViewRelay>("ViewRelay");
    RegisterRecord<PathPointGroup>("PathPointGroup");
    RegisterComponent<Path>("Path");
    // PointOfPath comes from battle/ and PathPoint, registered with level play below, from level/.
    // They are two distinct components, and PathPointGroup is a record.
    RegisterComponent<PointOfPath>("PointOfPath");
    RegisterComponent<Movement>("Movement");
    RegisterComponent<PriorityGenerator>("PriorityGenerator");
    RegisterComponent<FSMAI>("FSMAI");
    RegisterComponent<Spawner>("Spawner");
    RegisterComponent<UnitBase>("UnitBase");
    RegisterComponent<SimpleWatcher>("SimpleWatcher");
    RegisterComponent<ShieldActivator>("ShieldActivator");
    // The text "RocketDisabler" is also a name in the ModelEnum table. There it stands for an enum
    // value, here for a component type, and changing one does not change the other.
    RegisterComponent<RocketDisabler>("RocketDisabler");
    // Word order matters: the component is TowerDisableOnKill, while the ModelEnum value is
    // TowerOnKillDisabler.
    RegisterComponent<TowerDisableOnKill>("TowerDisableOnKill");
    RegisterComponent<ObjectAssemblyObject>("ObjectAssemblyObject");
    // Its header is under level/, though it is listed with the battle parts. The groups only order
    // the list; neither group nor folder affects the call.
    RegisterComponent<UnitPoolSpawner>("UnitPoolSpawner");
    RegisterComponent<TowerAI>("TowerAI");
    RegisterComponent<AttackOnVector3FSMAI>("AttackOnVector3FSMAI");
    RegisterComponent<BasicAI>("BasicAI");
    RegisterComponent<Attacker>("Attacker");
    RegisterComponent<AutoAttacker>("AutoAttacker");
    RegisterComponent<ModuleAttacker>("ModuleAttacker");
    RegisterComponent<TowerBase>("TowerBase");

    // Level play: energy, build spots, tower taps.
    RegisterComponent<EnergyGenerator>("EnergyGenerator");
    RegisterComponent<EnergyGeneratorView>("EnergyGeneratorView");
    RegisterComponent<PathPoint>("PathPoint");
    RegisterComponent<DropArea>("DropArea");
    RegisterComponent<TowerClick>("TowerClick");
    // Battle start and camera.
    RegisterComponent<BattlePresenter>("BattlePresenter");
    RegisterComponent<TouchCamera>("TouchCamera");

    // Drop areas and the path check.
    RegisterComponent<PathBlockerDropArea>("PathBlockerDropArea");
    RegisterComponent<DropZonesController>("DropZonesController");
    RegisterComponent<TowerCreator>("TowerCreator");
    // Header, class and string share this spelling. Correcting the string alone would still
    // compile but register the component under another name.
    RegisterComponent<CheckCalculetePath>("CheckCalculetePath");
    RegisterComponent<DefaultDropArea>("DefaultDropArea");

    // Level play: zones, path switches, core and souls.
    RegisterComponent<Watcher>("Watcher");
    RegisterComponent<SpawnerUnitActivator>("SpawnerUnitActivator");
    RegisterComponent<TeleportSwitcher>("TeleportSwitcher");
    RegisterComponent<CorePresenter>("CorePresenter");
    RegisterComponent<CoreView>("CoreView");
    RegisterComponent<SoulAI>("SoulAI");

    // Level play: the campaign waves.
    RegisterComponent<SpawnManager>("SpawnManager");

    // Scene decoration.
    RegisterComponent<UnitVisual>("UnitVisual");
    RegisterComponent<DefaultUnitVisual>("DefaultUnitVisual");
    RegisterComponent<PathShower>("PathShower");
    RegisterComponent<UnitModelData>("UnitModelData");
    RegisterComponent<BasicMeleeVisual>("BasicMeleeVisual");
    RegisterComponent<CameraAutoFacing>("CameraAutoFacing");
    RegisterComponent<TowerVisual>("TowerVisual");
    RegisterComponent<ModelData>("ModelData");
    RegisterComponent<LaserTowerVisual>("LaserTowerVisual");
    RegisterComponent<DisruptorTowerVisual>("DisruptorTowerVisual");
    RegisterComponent<GatlingData>("GatlingData");
    RegisterComponent<GatlingTowerVisual>("GatlingTowerVisual");
    RegisterComponent<MortarTowerVisual>("MortarTowerVisual");
    RegisterComponent<HPBarController>("HPBarController");
    RegisterComponent<ChargeVisual>("ChargeVisual");
    RegisterComponent<MaintainRotation>("MaintainRotation");
    RegisterComponent<MoveObjectScript>("MoveObjectScript");
    RegisterComponent<EffectsVisualManager>("EffectsVisualManager");
    // This type, like the three after it, has no include of its own name. In turn,
    // EffectMarkers.h, VisualEffect.h and WorldLabels.h match no registered name, so an include
    // that seems unmatched may still supply a type used here.
    RegisterComponent<BurnEffectVisual>("BurnEffectVisual");
    RegisterComponent<DesolEffectVisual>("DesolEffectVisual");
    RegisterComponent<StunEffectVisual>("StunEffectVisual");
    RegisterComponent<FearEffectVisual>("FearEffectVisual");
    RegisterComponent<EnergyOnHitVisualEffect>("EnergyOnHitVisualEffect");
    RegisterComponent<AOEOnKillVisualEffect>("AOEOnKillVisualEffect");
    RegisterComponent<AOEBurnVisual>("AOEBurnVisual");
    RegisterComponent<GaussTowerProjectile>("GaussTowerProjectile");
    RegisterComponent<GaussTowerCharge>("GaussTowerCharge");
    RegisterComponent<PlasmaModelData>("PlasmaModelData");
    RegisterComponent<GaussTowerVisual>("GaussTowerVisual");
    RegisterComponent<RocketTowerProjectile>("RocketTowerProjectile");
    RegisterComponent<RocketTowerVisual>("RocketTowerVisual");
    RegisterComponent<ArcScript>("ArcScript");
    RegisterComponent<MeshComineScript>("MeshComineScript");
    // From here to the end, none of the ten components has an include of its own name. The
    // lower-case "s" in UVscroll is part of the class name, and the string repeats it exactly.
    RegisterComponent<UVscroll>("UVscroll");
    RegisterComponent<SpinOverTime>("SpinOverTime");
    RegisterComponent<LightIntensivity>("LightIntensivity");
    RegisterComponent<TransparencyChange>("TransparencyChange");
    RegisterComponent<WallLamps>("WallLamps");
    RegisterComponent<SpeedBlockVisualEffect>("SpeedBlockVisualEffect");
    RegisterComponent<SteamPump>("SteamPump");
    RegisterComponent<DotsOnSphere>("DotsOnSphere");
    // Registered like its neighbours on each call, whatever the "Test" in its name suggests.
    RegisterComponent<ChainScaleTest>("ChainScaleTest");
    // Nothing after this call checks the list for completeness: a type left out raises no error in
    // this function, so compare the list with the headers when adding a class.
    RegisterComponent<PlotSwitchTexture>("PlotSwitchTexture");
}

} // namespace game

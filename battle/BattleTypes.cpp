/*
 * Ties the battle module's C++ classes to the string names under which the engine's content
 * registry receives them. One function makes a flat run of calls: RegisterRecord for the stat
 * blocks and PathPointGroup, RegisterComponent for the classes that sit on game objects. It keeps
 * no state of its own and returns nothing, so its whole effect lies in those two engine templates.
 * Buff has no entry in the run, because Buff::AddBuff attaches it in code.
 */
#include "battle/BattleTypes.h"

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
#include "battle/Path.h"
#include "battle/PointOfPath.h"
#include "battle/PriorityGenerator.h"
#include "battle/RocketDisabler.h"
#include "battle/ShieldActivator.h"
#include "battle/SimpleWatcher.h"
#include "battle/Spawner.h"
#include "battle/StatRecords.h"
#include "battle/StaticBase.h"
#include "battle/TowerAI.h"
#include "battle/TowerBase.h"
#include "battle/TowerDisableOnKill.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "battle/ViewRelay.h"
#include "engine/content/Register.h"

namespace game {

// The template argument and the string are separate, and the compiler does not compare them: after
// a class rename the string stays as it was until someone edits it. A new type needs its header
// above as well as a line here.
void RegisterBattleTypes() {
    using engine::RegisterComponent;
    using engine::RegisterRecord;

    RegisterRecord<AttackStats>("AttackStats");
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
    // A record among the components: PathPointGroup goes through RegisterRecord like the stats,
    // while Path itself is a component.
    RegisterRecord<PathPointGroup>("PathPointGroup");
    RegisterComponent<Path>("Path");
    RegisterComponent<PointOfPath>("PointOfPath");
    RegisterComponent<Movement>("Movement");
    RegisterComponent<PriorityGenerator>("PriorityGenerator");
    RegisterComponent<FSMAI>("FSMAI");
    RegisterComponent<Spawner>("Spawner");
    RegisterComponent<UnitBase>("UnitBase");
    RegisterComponent<SimpleWatcher>("SimpleWatcher");
    RegisterComponent<ShieldActivator>("ShieldActivator");
    RegisterComponent<RocketDisabler>("RocketDisabler");
    RegisterComponent<TowerDisableOnKill>("TowerDisableOnKill");
    RegisterComponent<ObjectAssemblyObject>("ObjectAssemblyObject");
    RegisterComponent<TowerAI>("TowerAI");
    RegisterComponent<AttackOnVector3FSMAI>("AttackOnVector3FSMAI");
    RegisterComponent<BasicAI>("BasicAI");
    RegisterComponent<Attacker>("Attacker");
    RegisterComponent<AutoAttacker>("AutoAttacker");
    RegisterComponent<ModuleAttacker>("ModuleAttacker");
    RegisterComponent<TowerBase>("TowerBase");
}

} // namespace game

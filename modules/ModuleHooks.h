#pragma once
// The hooks a module set gives a tower level, one per family. Each is a
// multicast event: empty means absent, and a combination runs its modules'
// handlers in slot order. Battle types are only named here; the tower wraps
// each present hook with itself as the first argument.
#include <typeindex>
#include <vector>

#include "core/Generic.h"
#include "engine/util/Event.h"

namespace game {

class TowerBase;
class ITarget;
class UnitBase;
class ModulePrototype;
struct TowerStats;

class OnHitModule;
class OnHitBuffModule;
class OnKillModule;
class AOEOnKillModule;
class BaseBonusModule;
class StaticBonusModule;
class AddAttacksModule;
struct AOEOnKillVictim; // tag of the per-victim splash hook

// A module set in slot order: a prototype's raw slots (which may hold empty entries) or an active set.
using ModuleSet = std::vector<ModulePrototype*>;

// (class recording it, class of the other module, positive) as the module panels show it.
using ModuleRelation = MTrine<std::type_index, std::type_index, bool>;

// An event told apart by its family, so that hooks of equal signatures cannot be swapped.
template <class Family, class... Args> class ModuleHook : public engine::Event<Args...> {
public:
    using Handler = typename engine::Event<Args...>::Handler;
    bool Present() const { return !this->Empty(); }
};

// (tower, target, damage, modifier)
using OnHitHook = ModuleHook<OnHitModule, TowerBase*, ITarget*, float, float>;
// (tower, target, modifier)
using OnHitBuffHook = ModuleHook<OnHitBuffModule, TowerBase*, ITarget*, float>;
// (tower, killed target, modifier)
using OnKillHook = ModuleHook<OnKillModule, TowerBase*, ITarget*, float>;
// (tower, killed target, area modifier, modifier)
using AOEOnKillHook = ModuleHook<AOEOnKillModule, TowerBase*, ITarget*, float, float>;
// (tower, killed target, victim, modifier): one splash member's effect on one victim.
using AOEOnKillVictimHook = ModuleHook<AOEOnKillVictim, TowerBase*, ITarget*, ITarget*, float>;
// (tower), run once when the tower takes a level's stats.
using BaseBonusHook = ModuleHook<BaseBonusModule, TowerBase*>;
// (stats), run at once by the stats computation.
using StaticBonusHook = ModuleHook<StaticBonusModule, TowerStats&>;
// (tower, target, damage, delay, modifier), run after each hit.
using AddAttacksHook = ModuleHook<AddAttacksModule, TowerBase*, ITarget*, float, float, float>;

} // namespace game

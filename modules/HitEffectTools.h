#pragma once
// What the on-hit and on-hit buff modules share: the unit behind a hit target,
// the extra damage the modules deal with the tower's element and no gun
// recorded, and the slow the on-hit and splash slows apply.
#include <string>
#include <vector>

#include "modules/ModulePrototype.h"

namespace game {

class Buff;
class TowerBase;
class ITarget;
class UnitTarget;
class UnitBase;

// The unit's damageable part behind a target, or none.
UnitTarget* UnitPartOf(ITarget* target);
// The unit's battle object behind a target, or none.
UnitBase* UnitOf(ITarget* target);

// NORMAL damage with the tower's element through the unit intake, with no gun recorded.
void DealModuleDamage(const TowerBase& tower, ITarget* target, float amount);
// The current damage of the tower's first gun; 0 without guns.
float FirstGunDamage(const TowerBase& tower);

// The deepest slow a unit takes: a share of 1 or more would stop the unit for good and make the
// slow's end divide by zero.
inline constexpr float kMaxSlow = 0.99f;
// Slows the buff's unit by `share` (held at kMaxSlow) until the buff ends, when the unit gets back
// exactly what was taken, whatever later calculations say. `endKey` names the end hook.
void SlowUntilBuffEnds(Buff& buff, float share, const char* endKey);
// Logs a set whose slow share with its partners reaches 1 or more.
void CheckSlowShare(const std::string& moduleName, float share);

// The text of the unfinished classes: their class line alone, and no relations.
void DescribeUnfinished(const ModulePrototype& self, std::vector<std::string>& desc,
                        std::vector<ModuleRelation>& modRelationships);

} // namespace game

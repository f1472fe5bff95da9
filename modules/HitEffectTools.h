#pragma once
// What the on-hit and on-hit buff modules share: the class test for partners of
// other families, the unit behind a hit target, and the extra damage the
// modules deal with the tower's element and no gun recorded.
#include <string>
#include <string_view>
#include <vector>

#include "modules/ModulePrototype.h"

namespace game {

class TowerBase;
class ITarget;
class UnitTarget;
class UnitBase;

// Exact class test by registered class name, for partners declared with the kill families.
bool IsModuleClass(const ModulePrototype& m, std::string_view className);

// The unit's damageable part behind a target, or none.
UnitTarget* UnitPartOf(ITarget* target);
// The unit's battle object behind a target, or none.
UnitBase* UnitOf(ITarget* target);

// NORMAL damage with the tower's element through the unit intake, with no gun recorded.
void DealModuleDamage(const TowerBase& tower, ITarget* target, float amount);
// The current damage of the tower's first gun; 0 without guns.
float FirstGunDamage(const TowerBase& tower);

// The text of the unfinished classes: their class line alone, and no relations.
void DescribeUnfinished(const ModulePrototype& self, std::vector<std::string>& desc,
                        std::vector<ModuleRelation>& modRelationships);

} // namespace game

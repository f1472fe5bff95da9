#pragma once
// What the on-kill and splash-on-kill modules share: the kill reward of a unit,
// the tower's energy, element and modules, and the effects manager's burst and
// stun marker.
#include "core/GameEnums.h"
#include "engine/util/Math.h"
#include "modules/ModulePrototype.h"

namespace game {

class Base;

// The kill reward (EnergyCollect) of the unit whose damageable part `target` is; 0 for a target
// that is not an enemy unit.
int KillReward(const ITarget* target);

// Energy an on-kill module pays for a value v: at least 1, else v rounded up.
float KillPayment(float v);

// Adds `amount` to the tower's module energy, which banks its whole part; nothing without a tower.
void PayTowerEnergy(TowerBase* tower, float amount);
// The tower's element, None without a tower.
ElementType TowerElement(const TowerBase* tower);
// The tower as the origin of the buffs it places; none without a tower.
Base* TowerAsBase(TowerBase* tower);
// The tower's active modules; empty without a tower.
ModuleSet TowerModes(const TowerBase* tower);

// NORMAL damage with the tower's element through the unit intake, with no gun recorded.
void DealSplashDamage(const TowerBase* tower, ITarget* target, float amount);

// The effects manager's splash burst and stun marker; nothing without a manager.
void ShowSplashBurst(engine::Vector3 position, ElementType element, const ModuleSet& modes, float radius);
void ShowStun(ITarget* target);
void HideStun(ITarget* target);

} // namespace game

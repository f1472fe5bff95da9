#pragma once
// The stats of one tower level, made fresh by every computation: nothing is
// shared between two results but the module assets and the effect records
// their hooks own.
#include "core/GameEnums.h"
#include "modules/ModuleHooks.h"

namespace game {

struct TowerStats {
    int Cost = 0;     // price of the next level-up; for level 0 the build price
    int BaseCost = 0; // the base's price of that level, before add-ons, reductions and the element
    float Damage = 0;
    float Range = 0;
    float AtkSpeed = 0;
    float AOE = 0;
    float CriticalChance = 0; // a fraction
    float CriticalMultiler = 0;
    ElementType MyElementType = ElementType::None;
    OnHitHook OnHit;
    OnHitBuffHook OnHitBuff; // runs before OnHit
    BaseBonusHook BaseBonus;
    OnKillHook OnKill;
    AOEOnKillHook AOEOnKill;
    AddAttacksHook AddAttacks;
    ModuleSet modules; // the active set after the level raise, in slot order
};

} // namespace game

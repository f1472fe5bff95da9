#pragma once
// What the three heat-up modules share: the values one calculation gives its
// towers, and the installer that hangs the per-attack handler on a tower. Every
// attack adds a timed stack (a Buff of the heat-up's class on the tower) that
// raises one gun value by an amount fixed when the stack is made; the stack
// takes off exactly that amount when it ends.
#include <memory>
#include <string_view>
#include <typeindex>

#include "modules/ModuleHooks.h"

namespace game {

struct HeatUpEffect {
    enum class Stat { AttackSpeed, Damage, Range };

    Stat stat = Stat::Damage;
    std::type_index buffType = std::type_index(typeid(void)); // the heat-up's class
    float Duration = 0;                                       // life of one stack in seconds
    int actualMaxStacks = 0;
    float actualPercentBonusPerBuff = 0; // share one stack adds
};

// The installer bound to `effect`: it adds the per-attack handler to the tower's OnAttackTower.
BaseBonusHook::Handler HeatUpInstaller(std::shared_ptr<const HeatUpEffect> effect, std::string_view name);

} // namespace game

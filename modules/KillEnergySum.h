#pragma once
// EnergyOnKill and Overkill count each other alike within a set: a further copy
// of the module at its SelfStackPercent, the other kill-energy module whole (no
// bonus array), an EnergyOnHit partner from the EnergyOnHitBonus array.
#include "modules/EnergyOnHit.h"
#include "modules/ModuleCalculation.h"

namespace game {

// The module's EnergyIncrease with what the set adds, each addition shown on `desc`.
template <class Self, class Other> float SumKillEnergy(const Self& self, ModuleCalculation& calc, ValueLine& desc) {
    float total = self.EnergyIncrease;
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const Self* copy = As<Self>(&mode)) {
            amount = copy->EnergyIncrease * self.SelfStackPercent;
            calc.Relate<Self>(false);
        } else if (const Other* partner = As<Other>(&mode)) {
            amount = partner->EnergyIncrease;
            calc.Relate<Other>(true);
        } else if (Is<EnergyOnHit>(&mode)) {
            amount = calc.Bonus(self.EnergyOnHitBonus, "EnergyOnHitBonus", mode);
            calc.Relate<EnergyOnHit>(true);
        } else {
            return;
        }
        total += amount;
        desc.Add(amount, entry);
    });
    return total;
}

} // namespace game

#pragma once
// Modules whose value is a damage share count the same entries within a set: a
// DamageHeatUp or DamageUp partner from their bonus arrays, and a further copy of
// the module at its SelfStackPercent.
#include <type_traits>

#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

// What `mode` adds to the module's `value`, with its relation recorded; false for any other entry.
template <class Self>
bool DamagePartnerAmount(const Self& self, std::type_identity_t<float Self::*> value, ModuleCalculation& calc,
                         const ModulePrototype& mode, float& amount) {
    if (Is<DamageHeatUp>(&mode)) {
        amount = calc.Bonus(self.DamageHeatUpBonus, "DamageHeatUpBonus", mode);
        calc.Relate<DamageHeatUp>(true);
    } else if (Is<DamageUp>(&mode)) {
        amount = calc.Bonus(self.DamageUpBonus, "DamageUpBonus", mode);
        calc.Relate<DamageUp>(true);
    } else if (const Self* copy = As<Self>(&mode)) {
        amount = copy->*value * self.SelfStackPercent;
        calc.Relate<Self>(false);
    } else {
        return false;
    }
    return true;
}

} // namespace game

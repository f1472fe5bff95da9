/*
 * Sums a range share over the module set and binds a handler that multiplies the range of a
 * level's stats by it once. The summing happens when the handler is built; the handler itself only
 * reads the finished total.
 */
#include "modules/RangeUp.h"

#include "modules/AOEUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/RangeHeatUp.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct RangeUpEffect {
    float actualRangeIncrease = 0;
};
} // namespace

StaticBonusHook::Handler RangeUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                   std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<RangeUpEffect>();
    effect->actualRangeIncrease = RangeIncrease;
    ValueLine rangeIncreaseDesc("RangeIncrease", RangeIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const RangeUp* copy = As<RangeUp>(&mode)) {
            // The copy's own RangeIncrease is scaled, so a copy of another level counts by its own
            // value. With 0.2 here, a copy of 0.3 and a SelfStackPercent of 0.5, the total is 0.2
            // + 0.15 = 0.35.
            amount = copy->RangeIncrease * SelfStackPercent;
        } else if (Is<AOEUp>(&mode)) {
            amount = calc.Bonus(AOEUpBonus, "AOEUpBonus", mode);
            calc.Relate<AOEUp>(true);
        } else if (const RangeHeatUp* heat = As<RangeHeatUp>(&mode)) {
            // RangeUp has no array for this partner: it reads the heat-up's own one.
            amount = calc.Bonus(heat->RangeUpBonus, "RangeUpBonus of the RangeHeatUp", mode);
            calc.Relate<RangeHeatUp>(true);
        } else {
            return;
        }
        effect->actualRangeIncrease += amount;
        rangeIncreaseDesc.Add(amount, entry);
    });
    calc.Finish({&rangeIncreaseDesc});
    // Shares are added first and applied together: a total of 0.35 turns range 100 into 135.
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "RangeUp", [](const RangeUpEffect& e, TowerStats& ts) {
        ts.Range *= 1 + e.actualRangeIncrease;
    });
}

} // namespace game

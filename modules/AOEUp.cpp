/*
 * Works out one area share and one flat radius from the module's own values, its copies and its
 * range partners, then binds a handler that changes a level's stats with whichever of the two
 * fits. Both sums are built every time, because whether the tower has area damage is known only
 * when the handler sees its TowerStats.
 */
#include "modules/AOEUp.h"

#include "modules/ModuleCalculation.h"
#include "modules/RangeHeatUp.h"
#include "modules/RangeUp.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct AOEUpEffect {
    float actualAOEPercentIncrease = 0;
    float actualAOEIncrease = 0;
};
} // namespace

StaticBonusHook::Handler AOEUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                 std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AOEUpEffect>();
    effect->actualAOEPercentIncrease = AOEPercentIncrease;
    effect->actualAOEIncrease = AOEIncrease;
    ValueLine aOEPercentIncreaseDesc("AOEPercentIncrease", AOEPercentIncrease);
    ValueLine aOEIncreaseDesc("AOEIncrease", AOEIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float percent, flat;
        if (const AOEUp* copy = As<AOEUp>(&mode)) {
            percent = copy->AOEPercentIncrease * SelfStackPercent;
            flat = copy->AOEIncrease * SelfStackPercent;
            calc.Relate<AOEUp>(false);
        } else if (Is<RangeHeatUp>(&mode)) {
            // A RangeHeatUp partner counts for half of the table entry that a RangeUp gets in
            // full: an entry of 0.2 adds 0.1.
            percent = calc.Bonus(RangeUpPercentBonus, "RangeUpPercentBonus", mode) * 0.5f;
            flat = calc.Bonus(RangeUpBonus, "RangeUpBonus", mode) * 0.5f;
            calc.Relate<RangeHeatUp>(true);
        } else if (Is<RangeUp>(&mode)) {
            percent = calc.Bonus(RangeUpPercentBonus, "RangeUpPercentBonus", mode);
            flat = calc.Bonus(RangeUpBonus, "RangeUpBonus", mode);
            calc.Relate<RangeUp>(true);
        } else {
            return;
        }
        effect->actualAOEPercentIncrease += percent;
        effect->actualAOEIncrease += flat;
        aOEPercentIncreaseDesc.Add(percent, entry);
        aOEIncreaseDesc.Add(flat, entry);
    });
    calc.Finish({&aOEPercentIncreaseDesc, &aOEIncreaseDesc});
    // With a share of 0.25 an AOE of 2 becomes 2.5; with a flat radius of 1.5 an AOE of 0 becomes
    // 1.5. The test reads the current value, so a second such handler run on the same stats would
    // multiply the radius the first one set.
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "AOEUp", [](const AOEUpEffect& e, TowerStats& ts) {
        // A tower with area damage gets the share, one without gets the flat radius; never both.
        if (ts.AOE > 0) ts.AOE *= 1 + e.actualAOEPercentIncrease;
        else ts.AOE = e.actualAOEIncrease;
    });
}

} // namespace game

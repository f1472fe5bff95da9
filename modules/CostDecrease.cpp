/*
 * Folds a module's price cut and those of its copies in the set into one share, and returns a hook
 * that lowers TowerStats::Cost by it. CalculateEffects starts from the module's own cut, and the
 * walk adds each copy's part to both the effect and the description line. The finished effect is
 * then bound to the hook, which reads only that result.
 */
#include "modules/CostDecrease.h"

#include "modules/ModuleCalculation.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct CostDecreaseEffect {
    float actualCostDecrease = 0;
};
} // namespace

StaticBonusHook::Handler CostDecrease::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                        std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<CostDecreaseEffect>();
    effect->actualCostDecrease = CostDecreasePercentage;
    ValueLine costDecreasePercentageDesc("CostDecreasePercentage", CostDecreasePercentage);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        const CostDecrease* copy = As<CostDecrease>(&mode);
        if (!copy) return;
        // Reductions multiply: 1 - (1 - own)(1 - x1)(1 - x2)..., without SelfStackPercent.
        const float amount = copy->CostDecreasePercentage * (1 - effect->actualCostDecrease);
        // With an own cut of 0.25 and a copy of 0.5, amount is 0.5 x 0.75 = 0.375 and the total
        // becomes 0.625.
        effect->actualCostDecrease += amount;
        costDecreasePercentageDesc.Add(amount, entry);
    });
    calc.Finish({&costDecreasePercentageDesc});
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "CostDecrease",
                                                [](const CostDecreaseEffect& e, TowerStats& ts) {
                                                    // The cast drops the fraction: a cut of 0.25 on a
                                                    // cost of 99 gives 74.25, stored as 74.
                                                    ts.Cost = static_cast<int>((1 - e.actualCostDecrease) *
                                                                               static_cast<float>(ts.Cost));
                                                });
}

} // namespace game

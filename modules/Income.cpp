/*
 * Gives a tower a steady flow of energy from the moment the installer runs on it. Calculate sums
 * the set's income factor, Installer turns it into a rate for one tower, and the update handler
 * adds that rate times the fixed time step. CalculateEffects merely chains the first two.
 */
#include "modules/Income.h"

#include "battle/TowerBase.h"
#include "engine/loop/Time.h"
#include "modules/ModuleCalculation.h"

namespace game {

float Income::Func(float TotalCost, float fL) {
    // A fourth-degree polynomial in fL, scaled by TotalCost. At fL = 1 the coefficients sum to
    // about 1.801, so a TotalCost of 100 gives about 180.
    return (a * fL * fL * fL * fL + b * fL * fL * fL + c * fL * fL + d * fL + e) * TotalCost;
}

std::shared_ptr<IncomeEffect> Income::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<IncomeEffect>();
    effect->actualIncome = IncomeVal;
    // Only this module's AddOnCost counts; further copies add to the income factor alone.
    effect->AddOnCost = AddOnCost;
    ValueLine incomeValDesc("IncomeVal", IncomeVal);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const Income* copy = As<Income>(&mode)) {
            const float amount = copy->IncomeVal * SelfStackPercent;
            effect->actualIncome += amount;
            incomeValDesc.Add(amount, entry);
        }
    });
    calc.Finish({&incomeValDesc});
    return effect;
}

BaseBonusHook::Handler Income::Installer(std::shared_ptr<const IncomeEffect> effect) {
    // Taken before the lambda's capture empties `effect`.
    const void* key = effect.get();
    return BaseBonusHook::Handler(engine::DelegateKey{key, "Income"}, [effect = std::move(effect)](TowerBase* tower) {
        if (!tower) return;
        // BaseLevelUpCost still holds the base price of the level-up that reached this level.
        const float income = effect->AddOnCost * static_cast<float>(tower->BaseLevelUpCost) * effect->actualIncome;
        // The rate is worked out once per installation, so a later change of BaseLevelUpCost has
        // no effect on this handler. An AddOnCost of 0.5, a cost of 200 and an income of 0.1 make
        // 10 energy per second, or 0.2 in a step of 0.02 seconds.
        tower->OnUpdateTower.Add(engine::Event<TowerBase*>::Handler(
            engine::DelegateKey{effect.get(), "income step"},
            [income](TowerBase* t) { t->SetEnergy(t->Energy() + income * engine::Time::fixedDeltaTime()); }));
    });
}

BaseBonusHook::Handler Income::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    return Installer(Calculate(modules, desc, modRelationships));
}

} // namespace game

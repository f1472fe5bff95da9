#include "modules/Income.h"

#include "modules/ModuleCalculation.h"

namespace game {

namespace {
BaseBonusHook::Handler IncomeInstaller(std::shared_ptr<const IncomeEffect>) { return {}; }
} // namespace

float Income::Func(float TotalCost, float fL) {
    return (a * fL * fL * fL * fL + b * fL * fL * fL + c * fL * fL + d * fL + e) * TotalCost;
}

std::shared_ptr<IncomeEffect> Income::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<IncomeEffect>();
    effect->actualIncome = IncomeVal;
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

BaseBonusHook::Handler Income::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    return IncomeInstaller(Calculate(modules, desc, modRelationships));
}

} // namespace game

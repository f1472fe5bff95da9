#include "modules/DamageFromEnergy.h"

#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
BaseBonusHook::Handler DamageFromEnergyInstaller(std::shared_ptr<const DamageFromEnergyEffect>) { return {}; }
} // namespace

std::shared_ptr<DamageFromEnergyEffect> DamageFromEnergy::Calculate(const ModuleSet& modules,
                                                                    std::vector<std::string>& desc,
                                                                    std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<DamageFromEnergyEffect>();
    effect->actualDPSPercentage = DamageFromEnergyPercentage;
    effect->costDamage = DamageCost;
    effect->OnKillAction = OnKillModule::SumEffects(modules);
    ValueLine damagePercentageDesc("DamageFromEnergyPercentage", DamageFromEnergyPercentage);
    ValueLine costDamageDesc("DamageCost", DamageCost);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (Is<DamageHeatUp>(&mode)) {
            amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            calc.Relate<DamageHeatUp>(true);
        } else if (Is<DamageUp>(&mode)) {
            amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            calc.Relate<DamageUp>(true);
        } else if (const DamageFromEnergy* copy = As<DamageFromEnergy>(&mode)) {
            amount = copy->DamageFromEnergyPercentage * SelfStackPercent;
            calc.Relate<DamageFromEnergy>(false);
        } else {
            return;
        }
        effect->actualDPSPercentage += amount;
        damagePercentageDesc.Add(amount, entry);
    });
    calc.Finish({&damagePercentageDesc, &costDamageDesc});
    return effect;
}

BaseBonusHook::Handler DamageFromEnergy::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const {
    return DamageFromEnergyInstaller(Calculate(modules, desc, modRelationships));
}

} // namespace game

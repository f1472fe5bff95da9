#include "modules/Charge.h"

#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
BaseBonusHook::Handler ChargeInstaller(std::shared_ptr<const ChargeEffect>) { return {}; }
} // namespace

std::shared_ptr<ChargeEffect> Charge::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<ChargeEffect>();
    effect->actualMaxDamage = MaxDamage;
    effect->MaxStacks = MaxStacks;
    ValueLine maxStacksDesc("MaxStacks", MaxStacks);
    ValueLine maxDamageDesc("MaxDamage", MaxDamage);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (Is<DamageHeatUp>(&mode)) {
            amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            calc.Relate<DamageHeatUp>(true);
        } else if (const Charge* copy = As<Charge>(&mode)) {
            amount = copy->MaxDamage * SelfStackPercent;
            calc.Relate<Charge>(false);
        } else if (Is<DamageUp>(&mode)) {
            amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            calc.Relate<DamageUp>(true);
        } else {
            return;
        }
        effect->actualMaxDamage += amount;
        maxDamageDesc.Add(amount, entry);
    });
    calc.Finish({&maxStacksDesc, &maxDamageDesc});
    return effect;
}

BaseBonusHook::Handler Charge::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                std::vector<ModuleRelation>& modRelationships) const {
    return ChargeInstaller(Calculate(modules, desc, modRelationships));
}

} // namespace game

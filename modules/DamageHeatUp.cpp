/*
 * Builds the values for a stacking damage bonus and hands them to HeatUpInstaller, which makes the
 * tower hook. Calculate starts from the module's own duration, stack limit and bonus per buff,
 * then walks the set. Copies raise the stack limit and DamageUp partners raise the bonus per buff,
 * while the duration stays as it is.
 */
#include "modules/DamageHeatUp.h"

#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

std::shared_ptr<HeatUpEffect> DamageHeatUp::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<HeatUpEffect>();
    effect->stat = HeatUpEffect::Stat::Damage;
    effect->buffType = ClassOf(*this);
    effect->Duration = Duration;
    effect->actualMaxStacks = MaxStacks;
    effect->actualPercentBonusPerBuff = DamagePercentBonusPerBuff;
    ValueLine durationDesc("Duration", Duration);
    ValueLine maxStacksDesc("MaxStacks", MaxStacks);
    ValueLine perBuffDesc("DamagePercentBonusPerBuff", DamagePercentBonusPerBuff);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const DamageHeatUp* copy = As<DamageHeatUp>(&mode)) {
            // The copy's stacks are scaled by this module's SelfStackPercent and cut to a whole
            // number: 5 stacks at 0.5 give 2.5, so 2 are added. A single stack at 0.5 adds none,
            // yet still gets an entry in the description.
            const int n = static_cast<int>(static_cast<float>(copy->MaxStacks) * SelfStackPercent);
            effect->actualMaxStacks += n;
            maxStacksDesc.Add(std::to_string(n), entry);
        } else if (Is<DamageUp>(&mode)) {
            const float amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            effect->actualPercentBonusPerBuff += amount;
            perBuffDesc.Add(amount, entry);
            calc.Relate<DamageUp>(true);
        }
    });
    calc.Finish({&maxStacksDesc, &durationDesc, &perBuffDesc});
    return effect;
}

BaseBonusHook::Handler DamageHeatUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      std::vector<ModuleRelation>& modRelationships) const {
    return HeatUpInstaller(Calculate(modules, desc, modRelationships), "DamageHeatUp");
}

} // namespace game

/*
 * Turns the module's values, its copies and its AttackSpeedUp partners into a HeatUpEffect, from
 * which HeatUpInstaller makes the level's handler. Copies raise the number of stacks, partners
 * raise what each stack gives, and the lifetime of a stack stays the module's own.
 */
#include "modules/AttackSpeedHeatUp.h"

#include "modules/AttackSpeedUp.h"
#include "modules/ModuleCalculation.h"

namespace game {

std::shared_ptr<HeatUpEffect> AttackSpeedHeatUp::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                           std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<HeatUpEffect>();
    effect->stat = HeatUpEffect::Stat::AttackSpeed;
    effect->buffType = ClassOf(*this);
    effect->Duration = Duration;
    effect->actualMaxStacks = MaxStacks;
    effect->actualPercentBonusPerBuff = AttackSpeedPercentBonusPerBuff;
    ValueLine durationDesc("Duration", Duration);
    ValueLine maxStacksDesc("MaxStacks", MaxStacks);
    ValueLine perBuffDesc("AttackSpeedPercentBonusPerBuff", AttackSpeedPercentBonusPerBuff);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const AttackSpeedHeatUp* copy = As<AttackSpeedHeatUp>(&mode)) {
            // The cast drops the fraction: a copy with 5 stacks at a SelfStackPercent of 0.5 adds
            // 2, and a product below 1 adds none.
            const int n = static_cast<int>(static_cast<float>(copy->MaxStacks) * SelfStackPercent);
            effect->actualMaxStacks += n;
            maxStacksDesc.Add(std::to_string(n), entry);
        } else if (Is<AttackSpeedUp>(&mode)) {
            const float amount = calc.Bonus(AttackSpeedUpBonus, "AttackSpeedUpBonus", mode);
            // The bonus goes into the value of a single stack, so its weight grows with the stack
            // count: 0.02 more per stack is 0.2 more at 10 stacks.
            effect->actualPercentBonusPerBuff += amount;
            perBuffDesc.Add(amount, entry);
            calc.Relate<AttackSpeedUp>(true);
        }
    });
    calc.Finish({&durationDesc, &maxStacksDesc, &perBuffDesc});
    return effect;
}

BaseBonusHook::Handler AttackSpeedHeatUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                           std::vector<ModuleRelation>& modRelationships) const {
    return HeatUpInstaller(Calculate(modules, desc, modRelationships), "AttackSpeedHeatUp");
}

} // namespace game

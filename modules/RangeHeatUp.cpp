/*
 * Builds the settings of a range buff that stacks, and hands them to HeatUpInstaller as a
 * tower-side handler. Calculate starts from the design values and walks the set: copies raise the
 * stack limit, range and area partners raise the bonus per stack, and the duration stays as
 * designed. Each change goes to the effect and to its value line together, so the text matches the
 * numbers in use.
 */
#include "modules/RangeHeatUp.h"

#include "modules/AOEUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/RangeUp.h"

namespace game {

std::shared_ptr<HeatUpEffect> RangeHeatUp::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                     std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<HeatUpEffect>();
    effect->stat = HeatUpEffect::Stat::Range;
    effect->buffType = ClassOf(*this);
    effect->Duration = Duration;
    effect->actualMaxStacks = MaxStacks;
    effect->actualPercentBonusPerBuff = RangePercentBonusPerBuff;
    ValueLine durationDesc("Duration", Duration);
    ValueLine maxStacksDesc("MaxStacks", MaxStacks);
    ValueLine perBuffDesc("RangePercentBonusPerBuff", RangePercentBonusPerBuff);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const RangeHeatUp* copy = As<RangeHeatUp>(&mode)) {
            // Cut to a whole number for each copy separately: 5 stacks at a SelfStackPercent of
            // 0.5 is 2.5 and adds 2, so two such copies add 4, not 5.
            const int n = static_cast<int>(static_cast<float>(copy->MaxStacks) * SelfStackPercent);
            effect->actualMaxStacks += n;
            maxStacksDesc.Add(std::to_string(n), entry);
            return;
        }
        if (Is<AOEUp>(&mode)) {
            // An area partner counts half of what a range partner of its level adds.
            amount = calc.Bonus(RangeUpBonus, "RangeUpBonus", mode) * 0.5f;
            calc.Relate<AOEUp>(true);
        } else if (Is<RangeUp>(&mode)) {
            amount = calc.Bonus(RangeUpBonus, "RangeUpBonus", mode);
            calc.Relate<RangeUp>(true);
        } else {
            // Other modules leave here, before the unset `amount` could be read.
            return;
        }
        // Bonuses add up: 0.1 per stack with a RangeUp worth 0.04 and an AOEUp worth 0.02 after
        // halving gives 0.16.
        effect->actualPercentBonusPerBuff += amount;
        perBuffDesc.Add(amount, entry);
    });
    calc.Finish({&durationDesc, &maxStacksDesc, &perBuffDesc});
    return effect;
}

BaseBonusHook::Handler RangeHeatUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                     std::vector<ModuleRelation>& modRelationships) const {
    return HeatUpInstaller(Calculate(modules, desc, modRelationships), "RangeHeatUp");
}

} // namespace game

/*
 * Sums a damage share over the module set and returns a hook that scales TowerStats::Damage by it.
 * Copies count at this module's SelfStackPercent, and DamageHeatUp partners add the bonus from the
 * array. The walk fills the effect and the description together.
 */
#include "modules/DamageUp.h"

#include "modules/DamageHeatUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct DamageUpEffect {
    float actualDamageIncrease = 0;
};
} // namespace

StaticBonusHook::Handler DamageUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                    std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<DamageUpEffect>();
    effect->actualDamageIncrease = DamageIncrease;
    ValueLine damageIncreaseDesc("DamageIncrease", DamageIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const DamageUp* copy = As<DamageUp>(&mode)) {
            amount = copy->DamageIncrease * SelfStackPercent;
        } else if (Is<DamageHeatUp>(&mode)) {
            amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            calc.Relate<DamageHeatUp>(true);
        } else {
            return;
        }
        effect->actualDamageIncrease += amount;
        damageIncreaseDesc.Add(amount, entry);
    });
    calc.Finish({&damageIncreaseDesc});
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "DamageUp", [](const DamageUpEffect& e, TowerStats& ts) {
        // Shares are summed before this one multiplication: 0.5 of its own, 0.25 from a copy and
        // 0.25 from a partner double the damage.
        ts.Damage *= 1 + e.actualDamageIncrease;
    });
}

} // namespace game

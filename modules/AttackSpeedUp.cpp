/*
 * Adds up a single attack speed share from the module, its copies and its AttackSpeedHeatUp
 * partners, and binds a handler that raises a level's attack speed by that share in one
 * multiplication.
 */
#include "modules/AttackSpeedUp.h"

#include "modules/AttackSpeedHeatUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct AttackSpeedUpEffect {
    float actualAttackSpeedIncrease = 0;
};
} // namespace

StaticBonusHook::Handler AttackSpeedUp::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                         std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AttackSpeedUpEffect>();
    effect->actualAttackSpeedIncrease = AttackSpeedIncrease;
    ValueLine attackSpeedIncreaseDesc("AttackSpeedIncrease", AttackSpeedIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const AttackSpeedUp* copy = As<AttackSpeedUp>(&mode)) {
            amount = copy->AttackSpeedIncrease * SelfStackPercent;
        } else if (Is<AttackSpeedHeatUp>(&mode)) {
            amount = calc.Bonus(AttackSpeedHeatUpBonus, "AttackSpeedHeatUpBonus", mode);
            calc.Relate<AttackSpeedHeatUp>(true);
        } else {
            // Other modules leave before the shared lines below, which rely on amount having been
            // set by one of the branches above.
            return;
        }
        effect->actualAttackSpeedIncrease += amount;
        attackSpeedIncreaseDesc.Add(amount, entry);
    });
    calc.Finish({&attackSpeedIncreaseDesc});
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "AttackSpeedUp",
                                                [](const AttackSpeedUpEffect& e, TowerStats& ts) {
                                                    // Pieces are summed before they multiply: 0.2 of its
                                                    // own and 0.05 from a partner turn an AtkSpeed of 2
                                                    // into 2.5, not 2.52.
                                                    ts.AtkSpeed *= 1 + e.actualAttackSpeedIncrease;
                                                });
}

} // namespace game

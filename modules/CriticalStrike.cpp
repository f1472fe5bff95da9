/*
 * Works out one critical chance and one critical damage factor for a module set and writes both
 * into TowerStats. Copies of the module raise only the chance, while DamageHeatUp and DamageUp
 * partners raise only the factor. The walk gathers both totals in a shared effect, and the bound
 * hook later copies them to the tower's stats.
 */
#include "modules/CriticalStrike.h"

#include "engine/text/NumberFormat.h"
#include "modules/DamageHeatUp.h"
#include "modules/DamageUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/TowerStats.h"

namespace game {

namespace {
struct CriticalStrikeEffect {
    float actualCritChance = 0;
    float actualDamageMultiplier = 0;
};
} // namespace

StaticBonusHook::Handler CriticalStrike::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<CriticalStrikeEffect>();
    effect->actualCritChance = CritChance;
    effect->actualDamageMultiplier = DamageMultiplier;
    ValueLine critChanceDesc("CritChance", CritChance);
    ValueLine damageMultiplierDesc("DamageMultiplier", DamageMultiplier);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const CriticalStrike* copy = As<CriticalStrike>(&mode)) {
            // Chances combine as 1 - (1 - c)(1 - x SSP); the piece shows the increase.
            const float c = effect->actualCritChance;
            // With c = 0.2, a copy of 0.2 and SelfStackPercent 0.5, this is 1 - 0.8 x 0.9 - 0.2 =
            // 0.08, so the chance becomes 0.28.
            const float amount = 1 - (1 - c) * (1 - copy->CritChance * SelfStackPercent) - c;
            effect->actualCritChance += amount;
            critChanceDesc.Add(engine::FormatNumber(amount, 2), entry);
            calc.Relate<CriticalStrike>(false);
            return;
        }
        float amount;
        if (Is<DamageHeatUp>(&mode)) {
            amount = calc.Bonus(DamageHeatUpBonus, "DamageHeatUpBonus", mode);
            calc.Relate<DamageHeatUp>(true);
        } else if (Is<DamageUp>(&mode)) {
            amount = calc.Bonus(DamageUpBonus, "DamageUpBonus", mode);
            calc.Relate<DamageUp>(true);
        } else {
            // Leaving here keeps amount from being read unset for entries that add nothing.
            return;
        }
        // Partner bonuses add up plainly: a factor of 2 with a bonus of 0.5 gives 2.5. Only the
        // description gets the formatted number.
        effect->actualDamageMultiplier += amount;
        damageMultiplierDesc.Add(engine::FormatNumber(amount, 1), entry);
    });
    calc.Finish({&critChanceDesc, &damageMultiplierDesc});
    return BindEffect<StaticBonusHook::Handler>(std::move(effect), "CriticalStrike",
                                                [](const CriticalStrikeEffect& e, TowerStats& ts) {
                                                    // Both values are assigned, not accumulated, so
                                                    // copies and partners must already be folded into
                                                    // the effect.
                                                    ts.CriticalChance = e.actualCritChance;
                                                    ts.CriticalMultiler = e.actualDamageMultiplier;
                                                });
}

} // namespace game

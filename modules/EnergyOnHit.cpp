/*
 * Pays a tower energy for each hit in proportion to the health it takes from the unit.
 * CalculateEffects sums the energy share from the module, its copies and its EnergyOnKill and
 * Overkill partners, then binds it to PayEnergy. That function adds the gain to the tower's own
 * energy.
 */
#include "modules/EnergyOnHit.h"

#include <algorithm>

#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
struct EnergyOnHitEffect {
    float actualEnergyIncrease = 0;
};

void PayEnergy(const EnergyOnHitEffect& e, TowerBase* tower, ITarget* target, float damage, float /*modifier*/) {
    // Maximum health is a divisor below, so a zero or negative value must stop here.
    if (!tower || !target || !(target->MaxHP() > 0)) return;
    // Run from a hit, HP is still the health before this hit's damage.
    float d = std::min(damage, target->HP());
    // Damage beyond the remaining health earns nothing, and the lower bound keeps a hit from
    // taking energy away.
    d = std::max(d, 0.0f);
    const UnitBase* unit = UnitOf(target);
    const int energyCollect = unit ? unit->EnergyCollect : 0;
    // A share of 0.5, maximum health 200, EnergyCollect 20 and 50 damage give 0.5 / 200 x 20 x 50
    // = 2.5 energy. A target with no unit behind it yields 0.
    const float gain = e.actualEnergyIncrease / target->MaxHP() * static_cast<float>(energyCollect) * d;
    tower->SetEnergy(tower->Energy() + gain);
}
} // namespace

OnHitHook::Handler EnergyOnHit::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                 std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<EnergyOnHitEffect>();
    effect->actualEnergyIncrease = EnergyIncrease;
    ValueLine energyIncreaseDesc("EnergyIncrease", EnergyIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (IsModuleClass(mode, "EnergyOnKill")) {
            amount = calc.Bonus(EnergyOnKillBonus, "EnergyOnKillBonus", mode);
            calc.Relate(ClassOf(mode), true);
        } else if (IsModuleClass(mode, "Overkill")) {
            // Overkill partners read the same array as EnergyOnKill ones.
            amount = calc.Bonus(EnergyOnKillBonus, "EnergyOnKillBonus", mode);
            calc.Relate(ClassOf(mode), true);
        } else if (const EnergyOnHit* copy = As<EnergyOnHit>(&mode)) {
            amount = copy->EnergyIncrease * SelfStackPercent;
            calc.Relate<EnergyOnHit>(false);
        } else {
            return;
        }
        effect->actualEnergyIncrease += amount;
        energyIncreaseDesc.Add(amount, entry);
    });
    calc.Finish({&energyIncreaseDesc});
    return BindEffect<OnHitHook::Handler>(std::move(effect), "EnergyOnHit", PayEnergy);
}

} // namespace game

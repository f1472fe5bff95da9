#include "modules/EnergyOnKill.h"

#include "modules/EnergyOnHit.h"
#include "modules/KillEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "modules/Overkill.h"

namespace game {

namespace {
struct EnergyOnKillEffect {
    float actualEnergyIncrease = 0;
};
} // namespace

OnKillHook::Handler EnergyOnKill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                   std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<EnergyOnKillEffect>();
    effect->actualEnergyIncrease = EnergyIncrease;
    ValueLine energyIncreaseDesc("EnergyIncrease", EnergyIncrease);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (const EnergyOnKill* copy = As<EnergyOnKill>(&mode)) {
            amount = copy->EnergyIncrease * SelfStackPercent;
            calc.Relate<EnergyOnKill>(false);
        } else if (const Overkill* partner = As<Overkill>(&mode)) {
            amount = partner->EnergyIncrease; // whole: no bonus array, no SelfStackPercent
            calc.Relate<Overkill>(true);
        } else if (Is<EnergyOnHit>(&mode)) {
            amount = calc.Bonus(EnergyOnHitBonus, "EnergyOnHitBonus", mode);
            calc.Relate<EnergyOnHit>(true);
        } else {
            return;
        }
        effect->actualEnergyIncrease += amount;
        energyIncreaseDesc.Add(amount, entry);
    });
    calc.Finish({&energyIncreaseDesc});
    return BindEffect<OnKillHook::Handler>(
        std::move(effect), "EnergyOnKill", [](const EnergyOnKillEffect& e, TowerBase* tower, ITarget* target, float modifier) {
            const float v = e.actualEnergyIncrease * modifier * static_cast<float>(KillReward(target));
            PayTowerEnergy(tower, KillPayment(v));
        });
}

} // namespace game

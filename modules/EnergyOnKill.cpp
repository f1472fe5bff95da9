/*
 * Adds up the set's energy share once per calculation and binds it to a handler that turns a kill
 * into tower energy. The share stays fixed in the shared effect, while the kill reward and the
 * modifier are read at the kill itself.
 */
#include "modules/EnergyOnKill.h"

#include "modules/KillEffectTools.h"
#include "modules/KillEnergySum.h"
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
    ValueLine energyIncreaseDesc("EnergyIncrease", EnergyIncrease);
    effect->actualEnergyIncrease = SumKillEnergy<EnergyOnKill, Overkill>(*this, calc, energyIncreaseDesc);
    calc.Finish({&energyIncreaseDesc});
    return BindEffect<OnKillHook::Handler>(
        std::move(effect), "EnergyOnKill", [](const EnergyOnKillEffect& e, TowerBase* tower, ITarget* target, float modifier) {
            // With a share of 0.5, a modifier of 1 and a reward of 3, v is 1.5 and 2 is paid. A
            // reward of 0 still pays 1, the floor in KillPayment.
            const float v = e.actualEnergyIncrease * modifier * static_cast<float>(KillReward(target));
            PayTowerEnergy(tower, KillPayment(v));
        });
}

} // namespace game

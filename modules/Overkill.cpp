#include "modules/Overkill.h"

#include <cmath>

#include "battle/ITarget.h"
#include "modules/EnergyOnKill.h"
#include "modules/KillEffectTools.h"
#include "modules/KillEnergySum.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
struct OverkillEffect {
    float actualEnergyIncrease = 0;
};
} // namespace

OnKillHook::Handler Overkill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                               std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<OverkillEffect>();
    ValueLine energyIncreaseDesc("EnergyIncrease", EnergyIncrease);
    effect->actualEnergyIncrease = SumKillEnergy<Overkill, EnergyOnKill>(*this, calc, energyIncreaseDesc);
    calc.Finish({&energyIncreaseDesc});
    // The modifier is not used: the excess damage already carries the hit's share.
    return BindEffect<OnKillHook::Handler>(
        std::move(effect), "Overkill", [](const OverkillEffect& e, TowerBase* tower, ITarget* target, float) {
            // After the killing damage HP is 0 or below (never clamped), so |HP| is the excess.
            const float maxHp = target ? target->MaxHP() : 0;
            const float v = maxHp > 0 ? std::fabs(target->HP()) * e.actualEnergyIncrease / maxHp *
                                            static_cast<float>(KillReward(target))
                                      : 0;
            PayTowerEnergy(tower, KillPayment(v));
        });
}

} // namespace game

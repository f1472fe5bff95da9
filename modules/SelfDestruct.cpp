#include "modules/SelfDestruct.h"

#include "modules/ModuleCalculation.h"

namespace game {

namespace {
BaseBonusHook::Handler SelfDestructInstaller(std::shared_ptr<const SelfDestructEffect>) { return {}; }

// The on-kill partners are told by class name: their family sits apart from this one.
bool IsClass(const ModulePrototype& m, const char* name) { return m.SpriteName() == name; }
} // namespace

std::shared_ptr<SelfDestructEffect> SelfDestruct::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                            std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<SelfDestructEffect>();
    effect->DisableChance = DisableChance;
    effect->actualDamageIncrease = TowerDamageBonus;
    effect->actualDisableDurationK = DisableDurationK;
    ValueLine damageIncreaseDesc("TowerDamageBonus", TowerDamageBonus);
    ValueLine disableDurationKDesc("DisableDurationK", DisableDurationK);
    ValueLine disableChanceDesc("DisableChance", DisableChance);
    std::string energyOnKillDesc;
    std::string notes;
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const SelfDestruct* copy = As<SelfDestruct>(&mode)) {
            const float B = TowerDamageBonus, p = DisableChance, k = DisableDurationK;
            const float D = effect->actualDamageIncrease + copy->TowerDamageBonus;
            effect->actualDamageIncrease = D;
            damageIncreaseDesc.Add(copy->TowerDamageBonus, entry);
            // The factor keeps (1 + D) / (1 + p K) at (1 + B) / (1 + p k): one module's average
            // output per attack. Without a chance nothing shuts down, so the factor stays.
            if (p == 0) return;
            const float K = (D - B + (D + 1) * p * k) / (p * (B + 1));
            const float step = K - effect->actualDisableDurationK;
            effect->actualDisableDurationK += step;
            disableDurationKDesc.Add(step, *this);
        } else if (IsClass(mode, "EnergyOnKill")) {
            const float bonus = calc.Bonus(EnergyOnKillBonus, "EnergyOnKillBonus", mode);
            effect->ActualEnergyOnKillBonus += bonus;
            if (energyOnKillDesc.empty()) energyOnKillDesc = "EnergyOnKillBonus";
            energyOnKillDesc += SEP + Num(bonus) + MOD + "EnergyOnKill";
        } else if (IsClass(mode, "LivesUpOnKill")) {
            effect->LivesUpOnKillCount += 1;
            if (!notes.empty()) notes += NL;
            notes += "|SelfDestruct|LivesUpOnKillCount";
        }
    });
    // No tower-bonus piece: the tower bonus is this module's main value line.
    desc.assign(1, SpriteName() + NL + damageIncreaseDesc.text() + NL + disableDurationKDesc.text() + NL +
                       disableChanceDesc.text() + NL + energyOnKillDesc + NL + calc.levelUpDesc() + NL + notes + NL +
                       GetCostString(modules));
    return effect;
}

BaseBonusHook::Handler SelfDestruct::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      std::vector<ModuleRelation>& modRelationships) const {
    return SelfDestructInstaller(Calculate(modules, desc, modRelationships));
}

engine::Routine SelfDestruct::DisableForTime(engine::Ref<TowerBase>, float) { co_return; }

} // namespace game

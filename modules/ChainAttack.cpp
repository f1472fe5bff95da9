#include "modules/ChainAttack.h"

#include "modules/AOEUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/RangeUp.h"

namespace game {

std::shared_ptr<ChainAttackEffect> ChainAttack::Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                          std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<ChainAttackEffect>();
    effect->TargetsCount = TargetsCount;
    effect->actualDamagePassed = DamagePassed;
    effect->actualDistanceMax = DistanceMax;
    effect->OnHitModifier = OnHitModifier;
    effect->OnHitBuffModifier = OnHitBuffModifier;
    effect->OnKillModifier = OnKillModifier;
    effect->AoeOnKillModifier = AoeOnKillModifier;
    ValueLine targetsCountDesc("TargetsCount", TargetsCount);
    ValueLine damagePassedDesc("DamagePassed", DamagePassed);
    ValueLine distanceMaxDesc("DistanceMax", DistanceMax);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const ChainAttack* copy = As<ChainAttack>(&mode)) {
            // Shares combine as 1 - (1 - dp)(1 - x SSP); the piece shows the increase.
            const float dp = effect->actualDamagePassed;
            const float amount = 1 - (1 - dp) * (1 - copy->DamagePassed * SelfStackPercent) - dp;
            effect->actualDamagePassed += amount;
            damagePassedDesc.Add(amount, entry);
            calc.Relate<ChainAttack>(false);
        } else if (Is<RangeUp>(&mode)) {
            const float amount = calc.Bonus(RangeUpBonus, "RangeUpBonus", mode);
            effect->actualDistanceMax += amount;
            distanceMaxDesc.Add(amount, entry);
        } else if (Is<AOEUp>(&mode)) {
            const float amount = calc.Bonus(AoeUpBonus, "AoeUpBonus", mode);
            effect->actualDistanceMax += amount;
            distanceMaxDesc.Add(amount, entry);
        }
    });
    calc.Finish({&targetsCountDesc, &damagePassedDesc, &distanceMaxDesc});
    return effect;
}

AddAttacksHook::Handler ChainAttack::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                      const OnHitHook& onHit, const OnHitBuffHook& onHitBuff,
                                                      const OnKillHook& onKill, const AOEOnKillHook& aOEOnKill,
                                                      std::vector<ModuleRelation>& modRelationships) const {
    std::shared_ptr<ChainAttackEffect> effect = Calculate(modules, desc, modRelationships);
    effect->onHit = onHit;
    effect->onHitBuff = onHitBuff;
    effect->onKill = onKill;
    effect->aOEOnKill = aOEOnKill;
    return BindEffect<AddAttacksHook::Handler>(
        std::shared_ptr<const ChainAttackEffect>(std::move(effect)), "ChainAttack",
        [](const ChainAttackEffect& e, TowerBase* tower, ITarget* target, float damage, float delay, float modifier) {
            (void)e;
            (void)tower;
            (void)target;
            (void)damage;
            (void)delay;
            (void)modifier;
        });
}

void ChainAttack::DoChainAttack(engine::Ref<TowerBase>, ITarget*, float, float, float,
                                std::shared_ptr<const ChainAttackEffect>, float, float, int,
                                std::shared_ptr<std::vector<engine::Ref<ITarget>>>) {}

} // namespace game

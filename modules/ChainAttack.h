#pragma once
// An extra-attack module: after each hit of the tower the attack jumps on from
// unit to unit, each jump keeping a share of the previous one's damage, and
// every jump runs the tower level's hit and kill hooks on the unit it reaches.
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "modules/ModuleFamilies.h"

namespace game {

// What one calculation gives the chains of its towers.
struct ChainAttackEffect {
    int TargetsCount = 0;
    float actualDamagePassed = 0;
    float actualDistanceMax = 0;
    float OnHitModifier = 0;
    float OnHitBuffModifier = 0;
    float OnKillModifier = 0;
    float AoeOnKillModifier = 0;
    OnHitHook onHit;
    OnHitBuffHook onHitBuff;
    OnKillHook onKill;
    AOEOnKillHook aOEOnKill;
};

class ChainAttack : public AddAttacksModule {
public:
    int TargetsCount = 0;     // jumps per hit
    float DamagePassed = 0;   // share of damage and modifier each jump keeps
    float DistanceMax = 0;    // reach of a jump, world units
    std::vector<float> RangeUpBonus; // reach added per RangeUp partner, by its level - 1
    std::vector<float> AoeUpBonus;   // reach added per AOEUp partner, by its level - 1
    float OnHitModifier = 0;
    float OnHitBuffModifier = 0;
    float OnKillModifier = 0;
    float AoeOnKillModifier = 0;

    AddAttacksHook::Handler CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                             const OnHitHook& onHit, const OnHitBuffHook& onHitBuff,
                                             const OnKillHook& onKill, const AOEOnKillHook& aOEOnKill,
                                             std::vector<ModuleRelation>& modRelationships) const override;
    // The calculation alone: the values the chains will use.
    [[nodiscard]] std::shared_ptr<ChainAttackEffect> Calculate(const ModuleSet& modules, std::vector<std::string>& desc,
                                                               std::vector<ModuleRelation>& modRelationships) const;

    // One jump from `target`, then the next when it lands: `count` jumps are left, each keeping
    // `damageDecrease` of the damage and modifier, within `actualDistMax`. `affectedTargets` holds
    // the units this chain has hit; none starts a new list. The tower is held through a handle,
    // so a jump that lands after the tower is gone does nothing.
    static void DoChainAttack(engine::Ref<TowerBase> tB, ITarget* target, float damage, float delay, float modifier,
                              std::shared_ptr<const ChainAttackEffect> effect, float damageDecrease,
                              float actualDistMax, int count,
                              std::shared_ptr<std::vector<engine::Ref<ITarget>>> affectedTargets);

    template <class V> void Fields(V& v) {
        AddAttacksModule::Fields(v);
        v("TargetsCount", TargetsCount);
        v("DamagePassed", DamagePassed);
        v("DistanceMax", DistanceMax);
        v("RangeUpBonus", RangeUpBonus);
        v("AoeUpBonus", AoeUpBonus);
        v("OnHitModifier", OnHitModifier);
        v("OnHitBuffModifier", OnHitBuffModifier);
        v("OnKillModifier", OnKillModifier);
        v("AoeOnKillModifier", AoeOnKillModifier);
    }
};

} // namespace game

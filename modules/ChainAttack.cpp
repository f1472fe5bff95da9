/*
 * Lets an attack travel from unit to unit, one jump at a time. CalculateEffects stores the summed
 * values and the level's hooks in one shared effect, and its handler starts a chain when it is
 * raised. DoChainAttack picks the next unit and hands a callback to the visual manager; when that
 * runs, LandJump raises the hooks, deals the damage and calls DoChainAttack again with one jump
 * fewer. Tower and units are held through handles between jumps, and the jumps of a chain share
 * one list of units already reached.
 */
#include "modules/ChainAttack.h"

#include <cmath>
#include <limits>

#include "battle/ITarget.h"
#include "battle/TowerBase.h"
#include "battle/UnitTarget.h"
#include "core/MyLayers.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "modules/AOEUp.h"
#include "modules/ModuleCalculation.h"
#include "modules/Prototype.h"
#include "modules/RangeUp.h"
#include "visuals/EffectsVisualManager.h"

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
            // With dp at 0.5, a copy's 0.4 and a SelfStackPercent of 0.5, this is 1 - 0.5 * 0.8 -
            // 0.5 = 0.1, for a new share of 0.6. Combined this way, shares between 0 and 1
            // approach 1 without passing it, so a jump does not gain damage over the previous one.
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
    // The effect stays writable just long enough to receive the hooks; after that the handler and
    // its chains see it only as const.
    std::shared_ptr<ChainAttackEffect> effect = Calculate(modules, desc, modRelationships);
    effect->onHit = onHit;
    effect->onHitBuff = onHitBuff;
    effect->onKill = onKill;
    effect->aOEOnKill = aOEOnKill;
    std::shared_ptr<const ChainAttackEffect> shared(std::move(effect));
    const void* key = shared.get();
    return AddAttacksHook::Handler(
        engine::DelegateKey{key, "ChainAttack"},
        [shared](TowerBase* tower, ITarget* target, float damage, float delay, float modifier) {
            // The null list gives each hit a chain of its own, so a unit reached by one chain can
            // be reached again by another.
            DoChainAttack(engine::Ref<TowerBase>(tower), target, damage, delay, modifier, shared,
                          shared->actualDamagePassed, shared->actualDistanceMax, shared->TargetsCount, nullptr);
        });
}

namespace {

using Affected = std::shared_ptr<std::vector<engine::Ref<ITarget>>>;

// Entries whose unit is gone match nothing, since the caller passes a candidate it has already
// checked for null.
bool Contains(const std::vector<engine::Ref<ITarget>>& list, const ITarget* t) {
    for (const auto& r : list)
        if (r.get() == t) return true;
    return false;
}

// A tower that is gone or sold runs no more jumps.
TowerBase* LiveTower(const engine::Ref<TowerBase>& tB) {
    TowerBase* tower = tB.get();
    return tower && !tower->IsSold() ? tower : nullptr;
}

// The unit the chain jumps to from `target`: the one whose distance is nearest half the reach,
// the first of equals in the order the query gives.
ITarget* BestTarget(ITarget* target, float actualDistMax, const std::vector<engine::Ref<ITarget>>& affected) {
    const engine::Vector3 from = target->GlobalPosition();
    ITarget* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::Collider>& c :
         engine::Physics::OverlapSphere(from, actualDistMax, MyLayers::UNITS_MASK, engine::QueryTriggerInteraction::Ignore)) {
        engine::Collider* col = c.get();
        if (!col) continue;
        ITarget* candidate = col->gameObject()->GetComponent<ITarget>();
        // The list already contains the unit the jump starts from, which the sphere around it
        // could otherwise return as a candidate.
        if (!candidate || candidate->HP() <= 0 || Contains(affected, candidate)) continue;
        const float d = engine::Vector3::Distance(from, candidate->GlobalPosition());
        // With a reach of 10, units at distances 2, 4.5 and 9 score 3, 0.5 and 4, so the one at
        // 4.5 wins.
        const float score = std::fabs(d - actualDistMax / 2);
        if (score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void LandJump(const engine::Ref<TowerBase>& tB, const engine::Ref<ITarget>& winnerRef, float damage, float delay,
              float modifier, const std::shared_ptr<const ChainAttackEffect>& effect, float damageDecrease,
              float actualDistMax, int count, const Affected& affected) {
    ITarget* winner = winnerRef.get();
    TowerBase* tower = LiveTower(tB);
    // Time may have passed since the unit was picked, so the tower may be gone or sold and the
    // unit gone or dead; the chain then stops here.
    if (!tower || !winner || winner->HP() <= 0) return;
    const ChainAttackEffect& e = *effect;
    // Each hook gets the modifier times its own factor, while the plain modifier goes on to the
    // next jump, so these factors do not compound along the chain.
    e.onHitBuff.Raise(tower, winner, modifier * e.OnHitBuffModifier);
    // A raised hook may destroy the unit, so the handle is tested again before winner is used
    // further.
    if (!winnerRef) return;
    e.onHit.Raise(tower, winner, damage, modifier * e.OnHitModifier);
    if (!winnerRef) return;
    if (auto* unit = dynamic_cast<UnitTarget*>(winner))
        unit->TakeDamage(damage, DamageType::NORMAL, tower->MyElement(), nullptr);
    else
        winner->TakeDamage(damage, DamageType::NORMAL);
    // HP is read after the damage, so a unit already brought down by the hit hooks also counts as
    // a kill.
    if (winnerRef && winner->HP() <= 0) {
        e.onKill.Raise(tower, winner, modifier * e.OnKillModifier);
        if (winnerRef) e.aOEOnKill.Raise(tower, winner, 1, modifier * e.AoeOnKillModifier);
    }
    // A dead unit whose object still exists can pass the chain on from where it stands.
    if (!winnerRef) return;
    ChainAttack::DoChainAttack(tB, winner, damage, delay, modifier, effect, damageDecrease, actualDistMax, count - 1,
                               affected);
}

} // namespace

void ChainAttack::DoChainAttack(engine::Ref<TowerBase> tB, ITarget* target, float damage, float delay, float modifier,
                                std::shared_ptr<const ChainAttackEffect> effect, float damageDecrease,
                                float actualDistMax, int count, Affected affectedTargets) {
    TowerBase* tower = LiveTower(tB);
    if (count <= 0 || !target || !tower || !effect) return;
    if (!affectedTargets) affectedTargets = std::make_shared<std::vector<engine::Ref<ITarget>>>();
    affectedTargets->emplace_back(target);
    ITarget* best = BestTarget(target, actualDistMax, *affectedTargets);
    if (!best) return;
    // Even the first jump is reduced: 100 damage at a share of 0.6 lands as 60, the next jump as
    // 36.
    damage *= damageDecrease;
    modifier *= damageDecrease;
    EffectsVisualManager* fx = EffectsVisualManager::Link();
    // The jump lands when the manager completes its look; without a manager it never does.
    if (!fx) return;
    const Basis* basis = tower->MyPrototype ? tower->MyPrototype->MyBasis : nullptr;
    engine::Ref<ITarget> winner(best);
    // The callback owns copies of the effect and list pointers, so a chain under way does not
    // depend on the handler that began it still existing.
    fx->DrawAdditionalAttack(
        tower->MyElement(), basis,
        [tB, winner, damage, delay, modifier, effect, damageDecrease, actualDistMax, count, affectedTargets] {
            LandJump(tB, winner, damage, delay, modifier, effect, damageDecrease, actualDistMax, count, affectedTargets);
        },
        target, 0, {best});
}

} // namespace game

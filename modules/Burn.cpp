/*
 * Sets a unit burning when a tower hits it and damages it on each fixed step by a share of that
 * tower's DPS. CalculateEffects gathers the damage share and the level's on-kill effects into one
 * record, BindBurn wraps it in a handler, and Light runs per hit: it adds the buff, then hooks the
 * damage tick, the kill reaction and the clean-up onto it. The hooks reach the tower and the unit
 * through handles, since both may vanish before the burn ends.
 */
#include "modules/Burn.h"

#include <exception>

#include "battle/Base.h"
#include "battle/Buff.h"
#include "battle/TowerBase.h"
#include "engine/loop/Time.h"
#include "engine/util/Log.h"
#include "modules/DamagePartnerSum.h"
#include "modules/ModuleCalculation.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
struct BurnEffect {
    float Duration = 0; // the asset's own: copies do not lengthen a burn
    float actualDPSPercentage = 0;
    // The level's on-kill effects summed, so that a kill by burning sets them off as well.
    OnKillHook OnKillAction;
};

void Light(const std::shared_ptr<const BurnEffect>& effect, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    // One burn per unit, whichever tower lit it; a later hit only lengthens it.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<Burn>(), effect->Duration * modifier, 1, BuffTag::None, false,
                               false, tower->MyElement());
    if (!buff) return;
    EffectsVisualManager* manager = EffectsVisualManager::Link();
    // The hooks are attached after this check, so a unit that is no longer alive gets no ticks,
    // and neither does any unit while there is no visual manager.
    if (!manager || !target->GameobjectIsAlive()) return;
    manager->AddBurn(target);
    engine::Ref<TowerBase> towerRef(tower);
    engine::Ref<Buff> buffRef(buff);
    engine::Ref<ITarget> targetRef(target);
    buff->AddOnFixedTimeUpdate(Buff::Hook(engine::DelegateKey{buff, "Burn tick"}, [effect, towerRef, buffRef] {
        Buff* b = buffRef.get();
        TowerBase* t = towerRef.get();
        // A burn that outlives its sold tower burns nothing more.
        if (!b || !t) return;
        // At a share of 0.3, a DPS of 100 and a fixed step of 0.02 seconds, one tick deals 0.6,
        // which makes 30 per second. The tower is asked for its DPS on each tick; the value is not
        // stored when the burn is lit.
        if (Base* carrier = b->MyBase.get())
            carrier->TakeDamage(effect->actualDPSPercentage * engine::Time::fixedDeltaTime() * t->DPS(),
                                DamageType::FIX_DAMAGE);
    }));
    if (effect->OnKillAction.Present()) {
        buff->AddOnBuffKill(Buff::Hook(engine::DelegateKey{buff, "Burn kill"}, [effect, towerRef, targetRef, modifier] {
            TowerBase* t = towerRef.get();
            ITarget* u = targetRef.get();
            if (t && u) effect->OnKillAction.Raise(t, u, modifier);
        }));
    }
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "Burn end"}, [targetRef] {
        if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->RemoveBurn(targetRef.get());
    }));
}

OnHitBuffHook::Handler BindBurn(std::shared_ptr<const BurnEffect> effect) {
    const BurnEffect* key = effect.get();
    return OnHitBuffHook::Handler(engine::DelegateKey{key, "Burn"},
                                  [effect](TowerBase* tower, ITarget* target, float modifier) {
                                      Light(effect, tower, target, modifier);
                                  });
}
} // namespace

OnHitBuffHook::Handler Burn::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const {
    try {
        ModuleCalculation calc(*this, modules, desc, modRelationships);
        auto effect = std::make_shared<BurnEffect>();
        effect->Duration = Duration;
        effect->actualDPSPercentage = DamagePercentage;
        effect->OnKillAction = OnKillModule::SumEffects(modules);
        ValueLine damagePercentageDesc("DamagePercentage", DamagePercentage);
        std::string otherDesc;
        calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
            float amount;
            if (!DamagePartnerAmount(*this, &Burn::DamagePercentage, calc, mode, amount)) {
                // An on-kill module adds no damage here; it is only named in the description, as
                // its effect is already part of OnKillAction.
                if (Is<OnKillModule>(&mode)) {
                    if (!otherDesc.empty()) otherDesc += NL;
                    otherDesc += "|Burn|" + mode.SpriteName();
                }
                return;
            }
            effect->actualDPSPercentage += amount;
            damagePercentageDesc.Add(amount, entry);
        });
        calc.Finish({&damagePercentageDesc}, otherDesc);
        return BindBurn(std::move(effect));
    } catch (const std::exception& e) {
        engine::Log::Warning(e.what());
        // A description written before the failure is kept; only an empty one gets the basic
        // stats.
        if (desc.empty()) desc.assign(1, SpriteName() + NL + GetBasicStatsString(modules));
        // The level keeps a burn that does nothing.
        static const OnHitBuffHook::Handler nothing(engine::DelegateKey{&nothing, "Burn"},
                                                    [](TowerBase*, ITarget*, float) {});
        // One static handler serves every failed calculation, keyed by its own address, which does
        // not change between calls.
        return nothing;
    }
}

} // namespace game

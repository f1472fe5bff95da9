/*
 * Lowers the armour of a hit unit for a limited time and gives it back when the buff ends.
 * CalculateEffects sums the reduction over the module set and binds it to Desolate, which runs
 * with the tower, the target and a modifier that scales the duration only. The buff's end handler
 * undoes the armour change and the visual effect.
 */
#include "modules/DesolatorOnHit.h"

#include "battle/Buff.h"
#include "battle/TowerBase.h"
#include "modules/DamagePartnerSum.h"
#include "modules/ModuleCalculation.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
struct DesolatorEffect {
    float Duration = 0;
    float actualDPSPercentage = 0;
    OnKillHook OnKillAction; // kept with the calculation; nothing reads it
};

void Desolate(const DesolatorEffect& e, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    // One desolation per unit, whichever tower placed it, never lengthened.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<DesolatorOnHit>(), e.Duration * modifier, 0, BuffTag::None,
                               false, false, tower->MyElement());
    // Without a new buff there would be no end handler to return the armour, so it must not be
    // lowered.
    if (!buff) return;
    // The end gives back exactly what this buff took, whatever later calculations say.
    const float change = e.actualDPSPercentage * -100;
    // A share of 0.05 gives a change of -5: armour 12 falls to 7, and subtracting -5 at the end
    // returns it to 12. Working with the difference keeps armour changes made by others meanwhile.
    target->SetArmor(target->Armor() + change);
    if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->AddDesol(target);
    // The handler looks the unit up again through this reference, since the unit may be gone when
    // the buff ends.
    engine::Ref<ITarget> targetRef(target);
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "DesolatorOnHit end"}, [targetRef, change] {
        ITarget* t = targetRef.get();
        if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->RemoveDesol(t);
        if (t) t->SetArmor(t->Armor() - change);
    }));
}
} // namespace

OnHitBuffHook::Handler DesolatorOnHit::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                        std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<DesolatorEffect>();
    effect->Duration = Duration;
    effect->actualDPSPercentage = DamagePercentage;
    effect->OnKillAction = OnKillModule::SumEffects(modules);
    ValueLine reductionDesc("DesolatorOnHit", DamagePercentage);
    const ValueLine durationS("Duration", Duration);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        float amount;
        if (!DamagePartnerAmount(*this, &DesolatorOnHit::DamagePercentage, calc, mode, amount)) {
            return;
        }
        effect->actualDPSPercentage += amount;
        reductionDesc.Add(amount, entry);
    });
    calc.Finish({&reductionDesc, &durationS});
    return BindEffect<OnHitBuffHook::Handler>(std::move(effect), "DesolatorOnHit", Desolate);
}

} // namespace game

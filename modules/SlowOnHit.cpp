#include "modules/SlowOnHit.h"

#include <algorithm>

#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/TowerBase.h"
#include "engine/util/Log.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
// A share of 1 or more would stop the unit for good and make the end divide by zero.
constexpr float kMaxSlow = 0.99f;

struct SlowEffect {
    float actualSlow = 0;
    float actualDuration = 0;
};

void Slow(const SlowEffect& e, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    // One slow of this class per unit; a later hit only lengthens it.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<SlowOnHit>(), e.actualDuration * modifier, 1, BuffTag::None,
                               false, false, tower->MyElement());
    if (!buff) return;
    IMovement* movement = buff->MyMovement.get();
    if (!movement) return;
    // The end divides by exactly the factor applied here, whatever later calculations say.
    const float factor = 1 - std::min(e.actualSlow, kMaxSlow);
    movement->SetMoveSpeed(movement->MoveSpeed() * factor);
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "SlowOnHit end"}, [movementRef, factor] {
        if (IMovement* m = movementRef.get()) m->SetMoveSpeed(m->MoveSpeed() / factor);
    }));
}
} // namespace

OnHitBuffHook::Handler SlowOnHit::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                   std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<SlowEffect>();
    effect->actualSlow = SlowPercentage;
    effect->actualDuration = Duration;
    ValueLine durationDesc("Duration", Duration);
    ValueLine slowPercentageDesc("SlowPercentage", SlowPercentage);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (IsModuleClass(mode, "AOESlowOnKill")) {
            const float amount = calc.Bonus(AOESlowOnKillBonus, "AOESlowOnKillBonus", mode);
            effect->actualSlow += amount;
            slowPercentageDesc.Add(amount, entry);
            calc.Relate(ClassOf(mode), true);
        } else if (const SlowOnHit* copy = As<SlowOnHit>(&mode)) {
            // Copies lengthen the slow; they do not deepen it.
            const float amount = copy->Duration * SelfStackPercent;
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
        }
    });
    if (effect->actualSlow >= 1)
        engine::Log::Error(name, ": SlowPercentage with partners reaches ", effect->actualSlow,
                           "; the slow is held at ", kMaxSlow);
    calc.Finish({&durationDesc, &slowPercentageDesc});
    return BindEffect<OnHitBuffHook::Handler>(std::move(effect), "SlowOnHit", Slow);
}

} // namespace game

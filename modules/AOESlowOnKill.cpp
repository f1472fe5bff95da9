#include "modules/AOESlowOnKill.h"

#include <algorithm>

#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "engine/util/Log.h"
#include "modules/AOEUp.h"
#include "modules/Fear.h"
#include "modules/KillEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"

namespace game {

namespace {
// A share of 1 or more would stop the unit for good and make the end divide by zero.
constexpr float kMaxSlow = 0.99f;

struct AOESlowOnKillEffect {
    float actualSlow = 0;
    float actualDuration = 0;
};

void SlowVictim(const AOESlowOnKillEffect& e, TowerBase* tB, ITarget*, ITarget* t, float modifier) {
    if (!t) return;
    // One splash slow per unit; a later splash only lengthens it.
    Buff* buff = Buff::AddBuff(t, TowerAsBase(tB), BuffTypeOf<AOESlowOnKill>(), e.actualDuration * modifier, 1,
                               BuffTag::None, false, false, TowerElement(tB));
    if (!buff) return;
    IMovement* movement = buff->MyMovement.get();
    if (!movement) return;
    // The end divides by exactly the factor applied here.
    const float factor = 1 - std::min(e.actualSlow, kMaxSlow);
    movement->SetMoveSpeed(movement->MoveSpeed() * factor);
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "AOESlowOnKill end"}, [movementRef, factor] {
        if (IMovement* m = movementRef.get()) m->SetMoveSpeed(m->MoveSpeed() / factor);
    }));
}
} // namespace

AOEOnKillVictimHook::Handler AOESlowOnKill::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                                             std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<AOESlowOnKillEffect>();
    effect->actualSlow = SlowPercentage;
    effect->actualDuration = Duration;
    ValueLine durationDesc("Duration", Duration);
    ValueLine slowPercentageDesc("SlowPercentage", SlowPercentage);
    ValueLine aOEDesc("AOE", AOE);
    std::string otherDesc;
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const AOESlowOnKill* copy = As<AOESlowOnKill>(&mode)) {
            // Copies lengthen the slow; they do not deepen it.
            const float amount = copy->Duration * SelfStackPercent;
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
        } else if (Is<SlowOnHit>(&mode)) {
            const float amount = calc.Bonus(SlowOnHitBonus, "SlowOnHitBonus", mode);
            effect->actualSlow += amount;
            slowPercentageDesc.Add(amount, entry);
            calc.Relate<SlowOnHit>(true);
        } else if (Is<AOEUp>(&mode)) {
            aOEDesc.Add(calc.Bonus({AOEUpBonus.begin(), AOEUpBonus.end()}, "AOEUpBonus", mode), entry);
        } else if (Is<PercentDamage>(&mode) || Is<Fear>(&mode) ||
                   Is<StunOnHit>(&mode)) {
            if (!otherDesc.empty()) otherDesc += NL;
            otherDesc += std::string(MOD) + "AOESlowOnKill" + MOD + mode.SpriteName();
        }
    });
    if (effect->actualSlow >= 1)
        engine::Log::Error(name, ": SlowPercentage with partners reaches ", effect->actualSlow,
                           "; the slow is held at ", kMaxSlow);
    calc.Finish({&aOEDesc, &durationDesc, &slowPercentageDesc}, otherDesc);
    return BindEffect<AOEOnKillVictimHook::Handler>(std::move(effect), "AOESlowOnKill", SlowVictim);
}

} // namespace game

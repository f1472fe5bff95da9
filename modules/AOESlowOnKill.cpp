/*
 * Builds the per-victim handler that slows units caught in a kill splash. CalculateEffects sums
 * the duration and the slow share separately over the module set, then binds them to SlowVictim,
 * which ties the slow to a timed buff. The family's SumEffects applies the radius and the other
 * carried partners, so they are only described here.
 */
#include "modules/AOESlowOnKill.h"

#include "battle/Buff.h"
#include "modules/AOEUp.h"
#include "modules/Fear.h"
#include "modules/KillEffectTools.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"
#include "modules/PercentDamage.h"
#include "modules/SlowOnHit.h"
#include "modules/StunOnHit.h"

namespace game {

namespace {
// Duration grows with copies and the share with SlowOnHit partners; neither changes after the
// handler is bound.
struct AOESlowOnKillEffect {
    float actualSlow = 0;
    float actualDuration = 0;
};

void SlowVictim(const AOESlowOnKillEffect& e, TowerBase* tB, ITarget*, ITarget* t, float modifier) {
    if (!t) return;
    // One splash slow per unit; a later splash only lengthens it.
    Buff* buff = Buff::AddBuff(t, TowerAsBase(tB), BuffTypeOf<AOESlowOnKill>(), e.actualDuration * modifier, 1,
                               BuffTag::None, false, false, TowerElement(tB));
    // Skipped when no buff comes back, so no slow is started without a buff to end it.
    if (buff) SlowUntilBuffEnds(*buff, e.actualSlow, "AOESlowOnKill end");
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
            // Adds to the share directly: a base of 0.3 and a bonus of 0.2 take away half the
            // speed.
            const float amount = calc.Bonus(SlowOnHitBonus, "SlowOnHitBonus", mode);
            effect->actualSlow += amount;
            slowPercentageDesc.Add(amount, entry);
            calc.Relate<SlowOnHit>(true);
        } else if (Is<AOEUp>(&mode)) {
            // Only the text changes; the radius used to find victims is summed by the family.
            aOEDesc.Add(calc.CodeBonus(AOEUpBonus, "AOEUpBonus", mode), entry);
        } else if (Is<PercentDamage>(&mode) || Is<Fear>(&mode) ||
                   Is<StunOnHit>(&mode)) {
            if (!otherDesc.empty()) otherDesc += NL;
            otherDesc += std::string(MOD) + "AOESlowOnKill" + MOD + mode.SpriteName();
        }
    });
    // Has to follow the walk, because partners can raise the share and the check concerns the
    // final sum, not the configured base.
    CheckSlowShare(name, effect->actualSlow);
    calc.Finish({&aOEDesc, &durationDesc, &slowPercentageDesc}, otherDesc);
    return BindEffect<AOEOnKillVictimHook::Handler>(std::move(effect), "AOESlowOnKill", SlowVictim);
}

} // namespace game

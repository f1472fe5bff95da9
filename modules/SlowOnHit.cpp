/*
 * Turns a module set into an on-hit hook that slows the unit hit. CalculateEffects starts from the
 * module's own share and duration, raises both in one walk over the set while filling the
 * description lines, then binds the finished record to Slow. The handler holds that record, so a
 * later hit reads the values worked out here, and a changed set needs a new calculation.
 */
#include "modules/SlowOnHit.h"

#include "battle/Buff.h"
#include "battle/TowerBase.h"
#include "modules/AOESlowOnKill.h"
#include "modules/HitEffectTools.h"
#include "modules/ModuleCalculation.h"

namespace game {

namespace {
struct SlowEffect {
    float actualSlow = 0;
    float actualDuration = 0;
};

void Slow(const SlowEffect& e, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    // One slow of this class per unit; a later hit only lengthens it.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<SlowOnHit>(), e.actualDuration * modifier, 1, BuffTag::None,
                               false, false, tower->MyElement());
    // Without a buff there is nothing to end the slow, so the speed is left alone.
    if (buff) SlowUntilBuffEnds(*buff, e.actualSlow, "SlowOnHit end");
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
        if (Is<AOESlowOnKill>(&mode)) {
            const float amount = calc.Bonus(AOESlowOnKillBonus, "AOESlowOnKillBonus", mode);
            effect->actualSlow += amount;
            slowPercentageDesc.Add(amount, entry);
            calc.Relate<AOESlowOnKill>(true);
        } else if (const SlowOnHit* copy = As<SlowOnHit>(&mode)) {
            // Copies lengthen the slow; they do not deepen it.
            const float amount = copy->Duration * SelfStackPercent;
            // Uses the copy's own Duration: one of 2 at a SelfStackPercent of 0.5 adds 1.
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
        }
    });
    // Checked after the walk, so the share includes the partners' bonuses.
    CheckSlowShare(name, effect->actualSlow);
    calc.Finish({&durationDesc, &slowPercentageDesc});
    return BindEffect<OnHitBuffHook::Handler>(std::move(effect), "SlowOnHit", Slow);
}

} // namespace game

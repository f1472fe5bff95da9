/*
 * Runs a repeating cycle on the game clock: a rest phase, a flash near its end, then a shield
 * phase in which units in the zone are made unattackable. FixedUpdate drives both the flash and
 * the shielding, renewing a short buff on each listed unit, and the entry handler covers units
 * arriving between steps. The buff's end handler makes the unit attackable again.
 */
#include "battle/ShieldActivator.h"

#include <cmath>
#include <limits>

#include "battle/Buff.h"
#include "battle/UnitBase.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
constexpr float kCycle = ShieldActivator::timeRestor + ShieldActivator::timeActivate;
// 1.0 - 0.25 puts the flash at 0.75 s into the cycle.
constexpr float kFlashAt = ShieldActivator::timeRestor - ShieldActivator::VisualEffectTime;
} // namespace

float ShieldActivator::Clock() { return static_cast<float>(std::fmod(engine::Time::timeAsDouble(), kCycle)); }

bool ShieldActivator::ShieldGeneratorIsActive() const { return Clock() > timeRestor; }

bool ShieldActivator::DoEffect() {
    if (Clock() < kFlashAt) {
        hasDoneEffect = false;
        return false;
    }
    // Setting the flag is left to the caller, so this stays true until FixedUpdate sets it or the
    // next cycle begins.
    return !hasDoneEffect;
}

bool ShieldActivator::Shielding() const {
    UnitTarget* own = myTarget.get();
    return ShieldGeneratorIsActive() && own && own->EnabledToAttack();
}

void ShieldActivator::OnEnable() {
    if (UnitTarget* own = myTarget.get())
        selfMark_ = Buff::AddBuff(own, nullptr, BuffTypeOf<ShieldActivator>(), std::numeric_limits<float>::max(), 1,
                                  BuffTag::Immortality, false, false);
    // Enabled in the rest phase, the generator adds no entry handler and reaches units through
    // FixedUpdate alone.
    if (Shielding())
        if (SimpleWatcher* w = watcher.get()) w->AddUnitPassed({this, &ShieldActivator::OnUnitPassed});
}

void ShieldActivator::OnDisable() {
    if (SimpleWatcher* w = watcher.get()) w->Clear();
    // The mark belongs to this life of the generator: a model switched off must not keep it.
    if (Buff* mark = selfMark_.get()) engine::Destroy(mark);
    selfMark_ = nullptr;
}

void ShieldActivator::FixedUpdate() {
    if (DoEffect()) {
        if (EffectsVisualManager* effects = EffectsVisualManager::Link()) effects->DoPaladinEfect(transform());
        hasDoneEffect = true;
    }
    if (!Shielding()) return;
    SimpleWatcher* w = watcher.get();
    if (!w) return;
    // A copy, so the list may change while units are being shielded.
    const auto units = w->units;
    for (const auto& u : units)
        if (auto* unit = dynamic_cast<UnitBase*>(u.get())) Shield(unit);
}

void ShieldActivator::OnUnitPassed(IBaseControl* unit, bool entered) {
    // Entries during the restore phase wait for the shield phase, as the zone's rhythm says.
    if (!entered || !isActiveAndEnabled() || !Shielding()) return;
    if (auto* u = dynamic_cast<UnitBase*>(unit)) Shield(u);
}

void ShieldActivator::Shield(UnitBase* unit) {
    ITarget* target = unit->myTarget();
    if (!target) return;
    // 1.2 steps, or 0.024 s at a 0.02 s step, carries the shield past the next FixedUpdate, which
    // calls Shield again.
    Buff* buff = Buff::AddBuff(target, nullptr, BuffTypeOf<ShieldActivator>(), 1.2f * engine::Time::fixedDeltaTime(),
                               1, BuffTag::Immortality, false, false);
    // Without a buff nothing would restore the flag, so it is left untouched.
    if (!buff) return;
    target->SetEnabledToAttack(false);
    engine::Ref<ITarget> carrier(target);
    buff->AddOnEnd({engine::DelegateKey{buff, "shield end"}, [carrier] {
                        // A dying unit stays unattackable through its death.
                        ITarget* t = carrier.get();
                        if (t && t->GameobjectIsAlive() && t->HP() > 0) t->SetEnabledToAttack(true);
                    }});
}

} // namespace game

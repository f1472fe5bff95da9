/*
 * Turns a hit unit around for a time fixed by the module set, then sets it on its path again.
 * CalculateEffects sums the duration and binds Frighten, which runs per hit and does its work
 * through a Control buff. The buff's end hook undoes the movement and the visual, then places the
 * immunity, so both phases hang on one buff's life.
 */
#include "modules/Fear.h"

#include "battle/Base.h"
#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/TowerBase.h"
#include "modules/ModuleCalculation.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {
struct FearEffect {
    float actualDuration = 0;
};

void Frighten(const FearEffect& e, TowerBase* tower, ITarget* target, float modifier) {
    if (!tower || !target) return;
    const float duration = e.actualDuration * modifier;
    // Refused while the unit carries a fear, a stun or an immunity: all are Control.
    Buff* buff = Buff::AddBuff(target, tower, BuffTypeOf<Fear>(), duration, 0, BuffTag::Control, false, false,
                               tower->MyElement());
    // Without a buff there is no end hook to undo anything, so movement and visual stay untouched.
    if (!buff) return;
    // The turn depends on the current heading: a unit bound for the exit goes to the core, any
    // other goes to the spawner.
    if (IMovement* movement = buff->MyMovement.get()) {
        if (movement->MoveToExit()) movement->GoToCore();
        else movement->GoToSpawner();
    }
    if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->AddFearVisual(target);
    // The end hook runs later, when the unit, its movement or the tower may be gone. It therefore
    // keeps Refs and looks them up again, and takes the element by value so that it need not ask
    // the tower.
    engine::Ref<Base> carrierRef = buff->MyBase;
    engine::Ref<IMovement> movementRef = buff->MyMovement;
    engine::Ref<ITarget> targetRef(target);
    engine::Ref<TowerBase> towerRef(tower);
    const ElementType element = tower->MyElement();
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{buff, "Fear end"}, [carrierRef, movementRef, targetRef, towerRef, element,
                                                                duration] {
        Base* carrier = carrierRef.get();
        IMovement* movement = movementRef.get();
        // A dying unit is not sent on along its path.
        if (carrier && carrier->HP() > 0 && movement) movement->ContinuePath();
        ITarget* t = targetRef.get();
        if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->RemoveFearVisual(t);
        // The immunity: a hook-less Control buff that refuses every fear and stun while it lasts.
        if (t) Buff::AddBuff(t, towerRef.get(), BuffTypeOf<Fear>(), duration * 2, 0, BuffTag::Control, true, false, element);
    }));
}
} // namespace

OnHitBuffHook::Handler Fear::CalculateEffects(const ModuleSet& modules, std::vector<std::string>& desc,
                                              std::vector<ModuleRelation>& modRelationships) const {
    ModuleCalculation calc(*this, modules, desc, modRelationships);
    auto effect = std::make_shared<FearEffect>();
    effect->actualDuration = Duration;
    ValueLine durationDesc("Duration", Duration);
    calc.Walk([&](const ModulePrototype& mode, const ModulePrototype& entry) {
        if (const Fear* copy = As<Fear>(&mode)) {
            // The copy brings its own Duration, weighted by this module's SelfStackPercent. Two
            // modules of 2 seconds at 0.5 give 2 + 1 = 3; with a modifier of 1 the immunity then
            // lasts 6 seconds, as it doubles the modified duration.
            const float amount = copy->Duration * SelfStackPercent;
            effect->actualDuration += amount;
            durationDesc.Add(amount, entry);
        }
    });
    calc.Finish({&durationDesc});
    return BindEffect<OnHitBuffHook::Handler>(std::move(effect), "Fear", Frighten);
}

} // namespace game

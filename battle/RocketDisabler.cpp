/*
 * Switches rocket towers off through a short buff and back on when that buff ends. Disable is
 * reached from the watcher's entry event and from each physics step, which goes over the watcher's
 * list. The buff's end handler turns the AI on again, while leaving the zone merely removes this
 * disabler's visual.
 */
#include "battle/RocketDisabler.h"

#include "battle/Buff.h"
#include "battle/IUnitAI.h"
#include "battle/TowerBase.h"
#include "core/Basis.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "modules/Prototype.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {

bool IsRocketTower(const TowerBase& tower) {
    // A tower without a prototype or basis does not count; the name match is case-sensitive.
    const Prototype* p = tower.MyPrototype.get();
    return p && p->MyBasis && p->MyBasis->Name.find("Rocket") != std::string::npos;
}

// Another live switch-off: ours ending in the gap of a deferred destruction must not switch the tower on under it.
bool OtherControlBuff(const TowerBase& tower, const void* ending) {
    for (const Buff* b : tower.GetComponents<Buff>())
        if (b != ending && b->MyTag == BuffTag::Control) return true;
    return false;
}

} // namespace

void RocketDisabler::OnEnable() {
    SimpleWatcher* w = watcher.get();
    if (!w) return;
    if (auto* capsule = w->GetComponent<engine::CapsuleCollider>()) colliderRadius = capsule->radius;
    // Towers that entered before this subscription are still reached, because FixedUpdate reads
    // the list itself.
    w->AddUnitPassed({this, &RocketDisabler::OnUnitPassed});
}

void RocketDisabler::OnDisable() {
    SimpleWatcher* w = watcher.get();
    if (!w) return;
    // Arcs drawn for towers of a buff from elsewhere would otherwise stay for the battle.
    if (EffectsVisualManager* fx = EffectsVisualManager::Link())
        for (const auto& u : w->units)
            if (auto* tower = dynamic_cast<TowerBase*>(u.get())) fx->RemoveOwnRocketDisableVisual(this, tower);
    // Must follow the loop above, since it empties the list the visuals are removed from.
    w->Clear();
}

void RocketDisabler::FixedUpdate() {
    SimpleWatcher* w = watcher.get();
    if (!w) return;
    // Iterates over a copy, so a change to the watcher's list during Disable cannot invalidate the
    // loop.
    const auto units = w->units;
    for (const auto& u : units) {
        auto* tower = dynamic_cast<TowerBase*>(u.get());
        if (tower && tower->isSpawned) Disable(tower);
    }
}

void RocketDisabler::OnUnitPassed(IBaseControl* unit, bool entered) {
    if (!isActiveAndEnabled()) return;
    auto* tower = dynamic_cast<TowerBase*>(unit);
    if (!tower) return;
    if (entered) {
        // A tower not spawned yet is skipped here and picked up by FixedUpdate once it is.
        if (tower->isSpawned) Disable(tower);
    } else if (EffectsVisualManager* fx = EffectsVisualManager::Link()) {
        fx->RemoveOwnRocketDisableVisual(this, tower);
    }
}

void RocketDisabler::Disable(TowerBase* tower) {
    if (!IsRocketTower(*tower)) return;
    if (EffectsVisualManager* fx = EffectsVisualManager::Link()) fx->AddRocketDisableVisual(this, tower, colliderRadius);
    // Lasts one and a half steps: with a 0.02 s step that is 0.03 s, long enough to reach the next
    // step but not the one after.
    Buff* buff = Buff::AddBuff(static_cast<Base*>(tower), tower, BuffTypeOf<RocketDisabler>(),
                               1.5f * engine::Time::fixedDeltaTime(), 1, BuffTag::Control, false, false);
    // Without a buff there is no end handler to turn the AI back on, so it must not be turned off.
    if (!buff) return;
    if (IUnitAI* ai = tower->MyAI()) ai->SetTurnedOn(false);
    const engine::Ref<Buff> held(buff);
    const engine::Ref<TowerBase> carrier(tower);
    const engine::Ref<RocketDisabler> self(this);
    // A level-up destroys the buff early. The delegate is kept by value so that the end handler
    // can remove this same subscription.
    const TowerLevelUpEvent::Handler onLevel{engine::DelegateKey{buff, "rocket disable"}, [held](TowerBase*) {
                                                 if (Buff* b = held.get()) engine::Destroy(b);
                                             }};
    tower->OnLevelUpEvent.Add(onLevel);
    // Used for comparison and never dereferenced, so it may outlive the buff.
    const void* id = buff;
    buff->AddOnEnd({engine::DelegateKey{buff, "rocket disable end"}, [carrier, self, onLevel, id] {
                        TowerBase* t = carrier.get();
                        if (!t) return;
                        t->OnLevelUpEvent.Remove(onLevel);
                        // A sold tower stays off.
                        if (t->isSpawned && !OtherControlBuff(*t, id))
                            if (IUnitAI* ai = t->MyAI()) ai->SetTurnedOn(true);
                        if (EffectsVisualManager* fx = EffectsVisualManager::Link())
                            fx->RemoveRocketDisableVisual(self.get(), t);
                    }});
}

} // namespace game

/*
 * Small helpers that on-hit modules use to reach a unit through its target interface, damage it,
 * slow it or describe themselves. The casts yield null for a target of another kind, and the
 * damage helper then does nothing. The slow changes the speed at once and leaves the undoing to a
 * hook on the buff.
 */
#include "modules/HitEffectTools.h"

#include <algorithm>

#include "battle/Buff.h"
#include "battle/IMovement.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

UnitTarget* UnitPartOf(ITarget* target) { return dynamic_cast<UnitTarget*>(target); }

UnitBase* UnitOf(ITarget* target) {
    // The cast crosses from the target interface to the component, whose object is then searched
    // for the UnitBase. A null target casts to null and gives null.
    auto* part = dynamic_cast<engine::Component*>(target);
    return part ? part->GetComponent<UnitBase>() : nullptr;
}

void DealModuleDamage(const TowerBase& tower, ITarget* target, float amount) {
    if (UnitTarget* unit = UnitPartOf(target)) unit->TakeDamage(amount, DamageType::NORMAL, tower.MyElement(), nullptr);
}

float FirstGunDamage(const TowerBase& tower) {
    const std::vector<IAttackerInfo*> guns = tower.MyAttackers();
    return guns.empty() || !guns.front() ? 0.0f : guns.front()->Damage();
}

void SlowUntilBuffEnds(Buff& buff, float share, const char* endKey) {
    IMovement* movement = buff.MyMovement.get();
    if (!movement) return;
    // The end divides by exactly the factor applied here.
    const float factor = 1 - std::min(share, kMaxSlow);
    // The slow is a factor, not a subtraction, so overlapping slows may end in any order: a speed
    // of 4 under two shares of 0.5 goes 4, 2, 1 and back over 2 to 4. A share of 1.2 is held at
    // 0.99 and leaves a hundredth of the speed.
    movement->SetMoveSpeed(movement->MoveSpeed() * factor);
    engine::Ref<IMovement> movementRef = buff.MyMovement;
    buff.AddOnEnd(Buff::Hook(engine::DelegateKey{&buff, endKey}, [movementRef, factor] {
        if (IMovement* m = movementRef.get()) m->SetMoveSpeed(m->MoveSpeed() / factor);
    }));
}

void CheckSlowShare(const std::string& moduleName, float share) {
    // Reports only; the share itself is limited where the slow is applied.
    if (share >= 1)
        engine::Log::Error(moduleName, ": SlowPercentage with partners reaches ", share, "; the slow is held at ",
                           kMaxSlow);
}

void DescribeUnfinished(const ModulePrototype& self, std::vector<std::string>& desc,
                        std::vector<ModuleRelation>& modRelationships) {
    // Replaces whatever the list held, so exactly one line remains.
    desc.assign(1, self.SpriteName() + ModulePrototype::NL);
    modRelationships.clear();
}

} // namespace game

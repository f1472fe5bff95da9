/*
 * Makes a unit open to attack when its collider is reported, or shields it when isExit is set and
 * the unit is on its exit move. Objects without a UnitBase or a target are ignored.
 */
#include "level/SpawnerUnitActivator.h"

#include "battle/Buff.h"
#include "battle/ITarget.h"
#include "battle/UnitBase.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

void SpawnerUnitActivator::Activate(engine::Collider* other, bool isExit) {
    if (!other) {
        engine::Log::Error("(other == null)");
        return;
    }
    auto* unit = other->gameObject()->GetComponent<UnitBase>();
    if (!unit) return;
    ITarget* target = unit->myTarget();
    if (!target) return;
    if (!isExit || !unit->IsExitMove()) {
        target->SetEnabledToAttack(true);
        return;
    }
    AddShield(unit);
}

void SpawnerUnitActivator::AddShield(UnitBase* unit) {
    Buff* added = Buff::AddBuff(static_cast<Base*>(unit), nullptr, BuffTypeOf<SpawnerUnitActivator>(), 100, 1,
                                BuffTag::Immortality, false, false);
    // With no buff added the target is left as it was, so both protections go together.
    if (!added) return;
    if (ITarget* target = unit->myTarget()) target->SetEnabledToAttack(false);
}

} // namespace game
